#pragma once

namespace cantalo {

// When an output may rest after the song has ended by itself: the
// synthesizer still rings then (released notes, the reverb), so the output
// renders on until the sound has been silent for longer than any buffer
// holds, or for at most a few seconds after the end. What the output still
// holds when it rests is then silence, and no end of a song is cut off.
class TailWatch {
public:
  // Silence long enough to rest on: more than any output's buffer.
  static constexpr int kQuietMs = 200;
  // The longest tail rendered after the end, however long it rings.
  static constexpr int kLongestTailMs = 5000;

  explicit TailWatch(double sampleRate);

  // The song plays (again): the tail is counted afresh after its end.
  void Reset();
  // A block rendered after the song's end; true once the output may rest.
  bool Faded(const float *left, const float *right, int frames);

private:
  long quietFrames_;
  long longestFrames_;
  long silentFrames_ = 0;
  long tailFrames_ = 0;
};

} // namespace cantalo
