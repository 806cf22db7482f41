/*
 * Feeds a singer's pitch and the device's position into one shared SingingScore and shows the
 * result in a label. Start opens the input, whose callback adds each pitch to the score;
 * StatusTick moves the score along with the music, and the refresh timer runs Show, which takes
 * the finished lines and writes the text. Off closes the input and stops the timer, after which
 * StatusTick, CheckEnded and Show return at once because scoring_ is false. StatusTick and Show
 * both go through CheckEnded, so told_ keeps the final score from being signalled twice.
 */
#include "player/ui/livescoring.h"

#include "base/messagetext.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <chrono>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace cantalo {

namespace {

// The label's pace.
constexpr int kRefreshMs = 100;

// A text of the scoring in the desktop's language, its parts filled in.
std::string Text(const char *english,
                 std::initializer_list<std::string_view> parts = {}) {
  return FillText(
      QCoreApplication::translate("LiveScoring", english).toStdString(),
      parts);
}

} // namespace

std::string LineScoreText(int line, int song) {
  return Text(QT_TRANSLATE_NOOP("LiveScoring", "Line: %1   Song: %2"),
              {ScoreText(line), ScoreText(song)});
}

std::string SongScoreText(int song) {
  return Text(QT_TRANSLATE_NOOP("LiveScoring", "Song score: %1"),
              {ScoreText(song)});
}

LiveScoring::LiveScoring(QLabel &label, const SyllableArray &syllables,
                         const TempoMap &tempoMap, std::int16_t division,
                         Sequencer &device, const SongAdjustments *adjustments,
                         std::vector<MelodyNote> melody,
                         SingerInputMaker makeInput, QObject *parent)
    : QObject(parent), label_(label), device_(device),
      adjustments_(adjustments),
      score_(std::make_shared<SingingScore>(syllables, tempoMap, division,
                                            std::move(melody))),
      makeInput_(std::move(makeInput)) {
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, [this] { Show(); });
}

LiveScoring::~LiveScoring() {
  // No pitch comes once the input is closed.
  microphone_.reset();
}

void LiveScoring::Off(const std::string &reason) {
  scoring_ = false;
  refresh_.stop();
  microphone_.reset();
  label_.setEnabled(false);
  label_.setText(QString::fromStdString(
      Text(QT_TRANSLATE_NOOP("LiveScoring", "Scoring off: %1"), {reason})));
  label_.setToolTip(label_.text());
  label_.show();
  emit ScoreShown({});
}

void LiveScoring::SetMelody(std::vector<MelodyNote> melody) {
  score_->SetMelody(std::move(melody));
  // Scoring starts here only when an earlier Start left its input name but no open microphone, as
  // it does for a song without a melody. While scoring runs, handing over the new melody is
  // enough.
  if (!scoring_ && microphone_ == nullptr && !input_.empty() &&
      !score_->Melody().empty()) {
    Start(input_);
  }
}

void LiveScoring::Start(const std::string &input) {
  input_ = input;
  if (score_->Melody().empty()) {
    Off(Text(QT_TRANSLATE_NOOP("LiveScoring", "the song has no guide melody")));
    return;
  }
  microphone_ = makeInput_ ? makeInput_() : nullptr;
  if (microphone_ == nullptr) {
    Off(Text(QT_TRANSLATE_NOOP("LiveScoring", "the input cannot be opened")));
    return;
  }
  // The input holds the score weakly, so a pitch that comes after the score is gone is dropped.
  std::weak_ptr<SingingScore> score = score_;
  QPointer<LiveScoring> self(this);
  const bool opened = microphone_->Open(
      input,
      [score](SingerInput::SteadyTime sung, std::optional<double> midi) {
        if (const auto held = score.lock()) {
          held->AddSung(sung, midi);
        }
      },
      std::chrono::milliseconds(500),
      [self] {
        // On the sound library's thread: the window's thread says so.
        QMetaObject::invokeMethod(
            self,
            [self] {
              // By the time the queued call runs, this object may be gone or Off may have closed
              // the input already, and then there is no error to read.
              if (self != nullptr && self->microphone_ != nullptr) {
                self->Off(Text(QT_TRANSLATE_NOOP("LiveScoring",
                                                 "the input stopped (%1)"),
                               {self->microphone_->Error()}));
              }
            },
            Qt::QueuedConnection);
      });
  if (!opened) {
    // The conditional makes a string of its own, so the reason outlasts the microphone that Off
    // resets.
    Off(microphone_->Error().empty()
            ? Text(QT_TRANSLATE_NOOP("LiveScoring", "the input cannot be opened"))
            : microphone_->Error());
    return;
  }
  scoring_ = true;
  label_.setEnabled(true);
  label_.setText(QString::fromStdString(
      Text(QT_TRANSLATE_NOOP("LiveScoring", "Scoring"))));
  label_.setToolTip(QString::fromStdString(
      Text(QT_TRANSLATE_NOOP("LiveScoring", "Heard through %1"), {input})));
  label_.show();
  refresh_.start();
}

void LiveScoring::StatusTick() {
  if (!scoring_) {
    return;
  }
  const bool playing = device_.Mode() == SequencerMode::Playing;
  // Without adjustments the song counts as played at its own tempo and key: factor 1.0, offset 0.
  score_->Tick(std::chrono::steady_clock::now(), device_.Position(),
               adjustments_ ? adjustments_->TempoFactor() : 1.0,
               adjustments_ ? adjustments_->Key() : 0, playing);
  played_ = played_ || playing;
  if (playing) {
    // A play again after the end (or a seek back) is scored afresh.
    told_ = told_ && score_->Ended();
  }
  CheckEnded();
}

void LiveScoring::CheckEnded() {
  if (!scoring_) {
    return;
  }
  // A pause and an end both leave Playing, so the position decides: halted at 4000 of 9000 is a
  // pause, at 9000 the end. played_ keeps a device that has not played yet from ending the song.
  if (played_ && !score_->Ended() && device_.Mode() != SequencerMode::Playing &&
      device_.Position() >= device_.Length()) {
    score_->SongEnded();
  }
  if (score_->Ended() && !std::exchange(told_, true)) {
    emit SongScored(score_->SongScore());
  }
}

void LiveScoring::Show() {
  if (!scoring_) {
    return;
  }
  // The music may end with no status tick after it.
  CheckEnded();
  // When several lines ended since the last refresh, the last one taken is shown.
  for (const LineScored &line : score_->TakeLinesScored()) {
    lastLine_ = line.firstSyllable;
    lastLineScore_ = line.score;
  }
  QString text;
  if (score_->Ended()) {
    text = QString::fromStdString(SongScoreText(score_->SongScore()));
  } else if (lastLine_ >= 0) {
    text = QString::fromStdString(
        LineScoreText(lastLineScore_, score_->SongScore()));
  }
  // The text is compared first so that ScoreShown goes out on a change and not every 100 ms.
  if (!text.isEmpty() && text != label_.text()) {
    label_.setText(text);
    emit ScoreShown(text);
  }
}

} // namespace cantalo
