/*
 * Sends the song's channel events to a MIDI port while a silent output sets the pace. This object
 * stands between the two as the silent output's source: Render passes each request on to the
 * device and now and then checks that the port is still there. Every send holds sendMutex_.
 */
#include "platform/fluidsynth/midioutput.h"

#include "base/messagetext.h"

#include "platform/fluidsynth/deviceoptions.h"
#include "platform/midiout/midimanners.h"
#include "platform/midiout/midiport.h"

namespace cantalo {

MidiOutput::MidiOutput(std::string portLabel, std::string reset)
    : portLabel_(std::move(portLabel)), reset_(std::move(reset)),
      port_(std::make_unique<MidiOutPort>()) {}

MidiOutput::~MidiOutput() { Stop(); }

bool MidiOutput::Start(SoundSource &source) {
  Stop();
  openError_.clear();
  lost_ = false;
  MidiPortId port;
  if (!ParseMidiPortLabel(portLabel_, port)) {
    openError_ = FillText(message::kMidiPortNotThere, {portLabel_});
    return false;
  }
  if (!port_->Open(port)) {
    openError_ = port_->Error();
    return false;
  }
  {
    // The reset goes out before the silent output starts, ahead of the song's events; a name that
    // cannot be parsed gives a GM reset.
    std::lock_guard lock(sendMutex_);
    port_->Send(ResetMessage(ParseMidiReset(reset_).value_or(MidiReset::Gm)));
  }
  source_ = &source;
  framesSinceLook_ = 0;
  if (!silent_.Start(*this)) {
    port_->Close();
    source_ = nullptr;
    return false;
  }
  return true;
}

void MidiOutput::Stop() {
  // Stopped before source_ is cleared, because Render uses that pointer without a null check.
  silent_.Stop();
  if (port_->IsOpen()) {
    SendSilence();
    port_->Close();
  }
  source_ = nullptr;
}

void MidiOutput::Cork(bool corked) {
  silent_.Cork(corked);
  if (corked) {
    SendSilence();
  }
}

void MidiOutput::SendSilence() {
  std::lock_guard lock(sendMutex_);
  for (const auto &message : SilenceMessages()) {
    port_->Send(message);
  }
}

void MidiOutput::Sent(const ChannelEvent &event) {
  const auto message =
      ChannelMessage(event.type, event.channel, event.data1, event.data2);
  if (!message.empty()) {
    std::lock_guard lock(sendMutex_);
    port_->Send(message);
  }
}

std::string MidiOutput::LostText() const {
  return MidiPortLostText(portLabel_);
}

void MidiOutput::Render(int frames, float *left, float *right) {
  source_->Render(frames, left, right);
  framesSinceLook_ += frames;
  // Looks at the port once per quarter second of rendered frames, 12000 at a rate of 48000. lost_
  // keeps this check from reporting the loss again until the next Start.
  if (framesSinceLook_ >= static_cast<int>(SampleRate() / 4)) {
    framesSinceLook_ = 0;
    if (!lost_ && !port_->StillThere()) {
      lost_ = true;
      source_->OutputLost();
    }
  }
}

bool MidiOutput::Playing() const {
  return source_ != nullptr && source_->Playing();
}

void MidiOutput::OutputLost() { source_->OutputLost(); }

} // namespace cantalo
