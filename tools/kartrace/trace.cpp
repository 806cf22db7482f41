#include "trace.h"

#include "jsonwriter.h"

#include "player/player.h"
#include "settings/optionssettings.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "song/songreader.h"
#include "testkit/fakeclock.h"
#include "testkit/fakepositionbar.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordinglabel.h"
#include "testkit/recordingmessagebox.h"
#include "testkit/recordingsurface.h"

#include <memory>

namespace cantalo::kartrace {

namespace {

using kardump::JsonWriter;
using testing::FakeClock;
using testing::FakePositionBar;
using testing::FakeSequencer;
using testing::RecordingSurface;
constexpr auto kInline = JsonWriter::Style::Inline;

// Passes the device's notifications on to the core, noting that one came.
class DeliveryNote final : public SequencerListener {
public:
  // Keeps a reference and owns nothing, so the core must outlive the note; RunTrace declares the
  // core first for that reason.
  explicit DeliveryNote(SequencerListener &core) : core_(core) {}
  void PlayRequested() override {
    delivered = true;
    core_.PlayRequested();
  }
  void StatusUpdate() override {
    delivered = true;
    core_.StatusUpdate();
  }
  void PauseRequested() override {
    delivered = true;
    core_.PauseRequested();
  }
  void RewindRequested() override {
    delivered = true;
    core_.RewindRequested();
  }
  // Set before the call is forwarded and not cleared in this class; RunTrace resets it ahead of
  // each command.
  bool delivered = false;

private:
  SequencerListener &core_;
};

// Everything the core runs on, and what has been written out of the records.
struct Rig {
  explicit Rig(const TraceRequest &request)
      : surface(request.width, request.height, request.charWidth,
                request.lineHeight) {}
  PlayerState state;
  RecordingSurface surface;
  testing::RecordingLabel label;
  FakeSequencer device;
  FakeClock clock{1};
  FakePositionBar bar;
  // Index of the first surface op not yet written. Clearing `surface.ops` is only sound while this
  // is 0, otherwise later ops would be skipped.
  std::size_t opsWritten = 0;
  std::size_t callsWritten = 0;
};

// Writes the calls added since the last record, then moves the counter to the end. With 3 written
// and 5 in the list, it emits entries 3 and 4 and leaves the counter at 5; with nothing new, the
// array is empty.
void WriteDevice(JsonWriter &json, Rig &rig) {
  json.Key("device");
  json.BeginArray(kInline);
  for (std::size_t i = rig.callsWritten; i < rig.device.calls.size(); ++i) {
    json.Cp1252String(rig.device.calls[i]);
  }
  json.EndArray();
  rig.callsWritten = rig.device.calls.size();
}

void WriteOps(JsonWriter &json, Rig &rig) {
  using Kind = RecordingSurface::OpKind;
  json.Key("ops");
  json.BeginArray(kInline);
  for (std::size_t i = rig.opsWritten; i < rig.surface.ops.size(); ++i) {
    const RecordingSurface::Op &op = rig.surface.ops[i];
    json.BeginObject(kInline);
    const auto field = [&](const char *key, double value) {
      json.Key(key);
      json.Number(value);
    };
    json.Key("op");
    // The op's coordinate fields change meaning with its kind: x2 and y2 are a second corner for a
    // box, but for a circle x2 is the radius, and for a picture they are width and height.
    switch (op.kind) {
    case Kind::Cls:
      json.String("cls");
      break;
    case Kind::Print:
      json.String("print");
      field("x", op.x1);
      field("y", op.y1);
      json.Key("text");
      json.Cp1252String(op.text);
      break;
    case Kind::Line:
      json.String("box");
      field("x1", op.x1);
      field("y1", op.y1);
      field("x2", op.x2);
      field("y2", op.y2);
      json.Key("colour");
      json.Int(op.colour);
      break;
    case Kind::Circle:
      json.String("circle");
      field("x", op.x1);
      field("y", op.y1);
      field("r", op.x2);
      json.Key("colour");
      json.Int(op.colour);
      json.Key("fill");
      json.Int(op.fill);
      break;
    case Kind::PaintPicture:
      json.String("picture");
      field("x", op.x1);
      field("y", op.y1);
      field("w", op.x2);
      field("h", op.y2);
      field("sx", op.sourceX);
      field("sy", op.sourceY);
      field("sw", op.sourceWidth);
      field("sh", op.sourceHeight);
      break;
    }
    json.EndObject();
  }
  json.EndArray();
  rig.opsWritten = rig.surface.ops.size();
}

// Unlike the device and ops arrays, this is a complete snapshot each time, whether or not anything
// changed, so two records can be compared directly.
void WriteState(JsonWriter &json, const Rig &rig) {
  const PlayerState &state = rig.state;
  json.Key("state");
  json.BeginObject(kInline);
  const auto integer = [&](const char *key, std::int64_t value) {
    json.Key(key);
    json.Int(value);
  };
  integer("syllableIndex", state.syllableIndex);
  integer("lineIndex", state.lineIndex);
  integer("tempoIndex", state.tempoIndex);
  integer("bar", rig.bar.Value());
  json.Key("relayoutPending");
  json.Bool(state.relayoutPending);
  integer("updateInterval", rig.device.UpdateInterval());
  // Written as the enumerator's number, so reordering that enum changes the trace.
  integer("mode", static_cast<int>(rig.device.Mode()));
  json.Key("currentX");
  json.Number(rig.surface.CurrentX());
  json.Key("currentY");
  json.Number(rig.surface.CurrentY());
  json.Key("ball");
  json.BeginObject(kInline);
  integer("timeMark", state.ball.timeMark);
  integer("radius", state.ball.radius);
  integer("anchorX", state.ball.anchorX);
  integer("x", state.ball.x);
  integer("y", state.ball.y);
  json.EndObject();
  json.Key("label");
  json.Cp1252String(rig.label.Caption());
  json.Key("pageText");
  json.Cp1252String(state.pageText);
  json.EndObject();
}

// Leaves the object open: the caller adds its keys and must call EndObject on each path, early
// returns included.
void BeginLine(JsonWriter &json, int line, const char *command) {
  json.BeginObject(kInline);
  json.Key("line");
  json.Int(line);
  json.Key("command");
  json.String(command);
}

const char *BackgroundName(BackgroundLoad load) {
  switch (load) {
  case BackgroundLoad::None:
    return "none";
  case BackgroundLoad::Loaded:
    return "loaded";
  case BackgroundLoad::Dropped:
    return "dropped";
  case BackgroundLoad::Failed:
    return "failed";
  }
  // Reached only by a value that matches no enumerator.
  return "?";
}

} // namespace

// An exact comparison, so a key that differs only in case is not found.
bool IsOptionKey(std::string_view key) {
  for (const std::string_view option : OptionsKeys()) {
    if (option == key) {
      return true;
    }
  }
  return false;
}

int RunTrace(const TraceRequest &request, const std::vector<Command> &script,
             std::ostream &out) {
  testing::MemorySettingsBacking store;
  for (const auto &[key, value] : request.options) {
    // The store is in memory and takes every write.
    static_cast<void>(
        WriteSetting(store, kAppName, settings::kOptions, key, value));
  }
  auto rig = std::make_unique<Rig>(request);
  PlayerState &state = rig->state;
  const ReadFailures failures = ReadPlayerOptions(store, state.options);

  // The window's share of Load, as far as the core sees it: the surface's
  // colours, the device set up and opened on the song.
  rig->surface.SetBackColor(state.options.backColor);
  rig->surface.SetForeColor(state.options.fontColor);
  rig->label.SetForeColor(state.options.fontColor);
  // Drops whatever the colour setters recorded, so the load record starts with later ops.
  // `opsWritten` is still 0 here and stays in step with the emptied list.
  rig->surface.ops.clear();
  rig->device.SetDeviceType(SequencerDeviceType::Sequencer);
  rig->device.SetTimeFormat(SequencerTimeFormat::SongPointer);

  PlayerCore core(state, rig->surface, rig->label, rig->device, rig->clock,
                  rig->bar);
  DeliveryNote note(core);
  // The device gets the note, not the core itself; otherwise `delivered` would stay false.
  rig->device.SetListener(&note);

  JsonWriter json(out);
  BeginLine(json, 0, "load");
  if (failures.Any()) {
    // The window would report "Error in Form3::Load." at its end.
    json.Key("optionFailures");
    json.BeginArray(kInline);
    for (const std::string_view key : failures.keys) {
      json.String(key);
    }
    json.EndArray();
  }
  testing::RecordingMessageBox messages;
  const Outcome read = ReadSong(request.path, state.syllables, state.division,
                                state.tempoMap, messages);
  // A failed read still yields a closed record, with the message but no device, ops or state.
  if (!read.Ok()) {
    json.Key("message");
    json.Cp1252String(read.Message());
    json.EndObject();
    return 1;
  }
  state.songRead = true;
  rig->device.SetFileName(request.path);
  // With the interval at 0, tick commands do nothing until a nonzero one is set.
  rig->device.SetUpdateInterval(0);
  static_cast<void>(rig->device.Command(SequencerCommand::Open));
  core.PrepareLines();
  // Registered under the name the options give, so it has to come after the options are read and
  // before LoadBackground.
  if (request.picture) {
    rig->surface.pictures[state.options.bitmapFile] = {
        std::make_shared<testing::FakePicture>(request.picture->first,
                                               request.picture->second),
        0};
  }
  const BackgroundLoad background = core.LoadBackground();
  json.Key("background");
  json.String(BackgroundName(background));
  if (background == BackgroundLoad::Failed) {
    // The window's Load ends here and the window closes.
    json.Key("message");
    json.String("the background picture could not be loaded");
    json.EndObject();
    return 1;
  }
  core.SetStartingValues();
  WriteDevice(json, *rig);
  WriteOps(json, *rig);
  WriteState(json, *rig);
  json.EndObject();

  BeginLine(json, 0, "resize");
  // The same steps as the Resize command, but the surface keeps the size it got from the request.
  core.StopForResize();
  core.ShowInterimPage();
  WriteDevice(json, *rig);
  WriteOps(json, *rig);
  WriteState(json, *rig);
  json.EndObject();

  for (const Command &command : script) {
    BeginLine(json, command.line, CommandName(command.kind));
    // Without this reset, a notification from an earlier command or from the setup would be
    // credited to this one.
    note.delivered = false;
    // Stays true for Tick, Play, Pause and Rewind only; the other records have no "delivered" key
    // at all, which is different from a false one.
    bool reportDelivery = true;
    switch (command.kind) {
    case Command::Kind::Clock:
      rig->clock.Set(command.value);
      reportDelivery = false;
      break;
    case Command::Kind::Position:
      // A plain assignment that notifies nobody: the new position matters once something reads it,
      // for instance during a later tick.
      rig->device.position = command.value;
      reportDelivery = false;
      break;
    case Command::Kind::Length:
      rig->device.length = command.value;
      reportDelivery = false;
      break;
    case Command::Kind::Tick:
      // The device ticks only while the player asks it to.
      if (rig->device.UpdateInterval() != 0) {
        // When this is skipped, the record is still written, with "delivered" false.
        rig->device.Tick();
      }
      break;
    case Command::Kind::Play:
      rig->device.PressPlay();
      break;
    case Command::Kind::Pause:
      rig->device.PressPause();
      break;
    case Command::Kind::Rewind:
      rig->device.PressRewind();
      break;
    case Command::Kind::End:
      rig->device.End();
      reportDelivery = false;
      break;
    case Command::Kind::Click:
      rig->bar.Click(command.value);
      reportDelivery = false;
      break;
    case Command::Kind::Drag:
      rig->bar.Drag(command.value);
      reportDelivery = false;
      break;
    case Command::Kind::Resize:
      core.StopForResize();
      // Sits between the two core calls so that the interim page is shown on a surface that
      // already has its new size.
      rig->surface.Resize(command.width, command.height);
      core.ShowInterimPage();
      reportDelivery = false;
      break;
    }
    if (reportDelivery) {
      json.Key("delivered");
      json.Bool(note.delivered);
    }
    // Written after the command has run, so the state is the one it left behind.
    WriteDevice(json, *rig);
    WriteOps(json, *rig);
    WriteState(json, *rig);
    json.EndObject();
  }
  out.flush();
  return 0;
}

} // namespace cantalo::kartrace
