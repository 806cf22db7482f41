#pragma once

// What a command prints, run with the toolkit's event loop going meanwhile,
// so that the program under test (on the same thread) can answer it: the
// media controls' tests run playerctl against the player this way.
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

namespace cantalo::testing {

// The command's standard output, trimmed; "(... did not finish)" when it
// was still running after `timeoutMs`.
inline std::string CommandOutput(const QString &program,
                                 const QStringList &arguments,
                                 int timeoutMs = 20000) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop,
                   &QEventLoop::quit);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  process.start();
  loop.exec();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    return "(" + program.toStdString() + " did not finish)";
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput())
      .trimmed()
      .toStdString();
}

// playerctl on the player named "cantalo".
inline std::string Playerctl(const QStringList &arguments) {
  return CommandOutput(QStringLiteral("playerctl"),
                       QStringList{QStringLiteral("--player=cantalo")} +
                           arguments);
}

} // namespace cantalo::testing
