#pragma once

// Scoring while the player plays: the singer heard through the sound
// server's source chosen in "Sound"/"Input", their pitch read on the sound
// library's thread, scored against the guide melody on the device's status
// ticks, and the scores shown in a label of the player's: each line's as it
// ends, the song's at the end. When the input cannot be opened, vanishes or
// the server stalls, the label says why, greyed, and the song goes on.
#include "platform/sequencer.h"
#include "platform/singerinput.h"
#include "platform/songadjustments.h"
#include "player/singingscore.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace cantalo {

class LiveScoring final : public QObject {
  Q_OBJECT

public:
  // `state` holds the song read; `melody` its guide melody's notes (empty:
  // the song has none, and nothing is scored); `makeInput` makes the input
  // the singer is heard through.
  LiveScoring(QLabel &label, const SyllableArray &syllables,
              const TempoMap &tempoMap, std::int16_t division,
              Sequencer &device, const SongAdjustments *adjustments,
              std::vector<MelodyNote> melody, SingerInputMaker makeInput,
              QObject *parent = nullptr);
  ~LiveScoring() override;

  // Opens `input`; on failure the label tells why and nothing is scored.
  void Start(const std::string &input);
  // The guide melody the user picked: scored against from now on; a song
  // that had none found is scored from now on.
  void SetMelody(std::vector<MelodyNote> melody);
  // On each of the device's status ticks.
  void StatusTick();

  bool Scoring() const { return scoring_; }
  const SingingScore &Score() const { return *score_; }
  // The song's score is final once the music has played to its end; the
  // window checks as it closes too, as the music's end may close it before
  // the label's next refresh.
  void CheckEnded();

signals:
  // The singer was scored to the song's end (0 to 10,000); once a play.
  void SongScored(int score);
  // The label shows a line's score and the song's so far, or the song's at
  // its end (`text` as the label has it); empty when scoring went off.
  void ScoreShown(const QString &text);

private:
  // The input cannot be used: the label says why, greyed.
  void Off(const std::string &reason);
  // The label, at the display's pace.
  void Show();

  QLabel &label_;
  Sequencer &device_;
  const SongAdjustments *adjustments_;
  std::shared_ptr<SingingScore> score_;
  SingerInputMaker makeInput_;
  std::unique_ptr<SingerInput> microphone_;
  QTimer refresh_;
  bool scoring_ = false;
  bool played_ = false;
  int lastLine_ = -1;
  int lastLineScore_ = 0;
  bool told_ = false;
  // The input Start was given.
  std::string input_;
};

// The text the label shows for a line's score and the song's so far, and
// for the song's at its end ("Song score: 7,900").
std::string LineScoreText(int line, int song);
std::string SongScoreText(int song);

} // namespace cantalo
