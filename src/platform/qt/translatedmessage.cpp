#include "platform/qt/translatedmessage.h"

#include "base/messagetext.h"
#include "platform/qt/qttext.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace cantalo {

namespace {

constexpr const char *kContext = "Messages";

// Parts within parts: a reason names a reason at most this deep.
constexpr int kMaxDepth = 4;

// The expression that finds a template's parts in a filled text: the
// template's words as they stand, each %N a group (the English templates
// number their parts in order).
QRegularExpression TemplateExpression(const char *pattern) {
  const QString source = QString::fromUtf8(pattern);
  static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
  QString expression = QStringLiteral("\\A");
  qsizetype from = 0;
  for (auto it = placeholder.globalMatch(source); it.hasNext();) {
    const auto found = it.next();
    expression += QRegularExpression::escape(
        source.mid(from, found.capturedStart() - from));
    expression += QStringLiteral("(.*)");
    from = found.capturedEnd();
  }
  expression += QRegularExpression::escape(source.mid(from));
  expression += QStringLiteral("\\z");
  return QRegularExpression(expression,
                            QRegularExpression::DotMatchesEverythingOption);
}

QString Translated(const std::string &text, int depth) {
  if (text.find('\0') != std::string::npos) {
    return ToQString(text);
  }
  const QString shown = QCoreApplication::translate(kContext, text.c_str());
  if (shown != ToQString(text) || depth >= kMaxDepth) {
    return shown;
  }
  for (const char *pattern : message::kAll) {
    const QString translated = QCoreApplication::translate(kContext, pattern);
    if (translated == QString::fromUtf8(pattern)) {
      continue;
    }
    const auto found = TemplateExpression(pattern).match(shown);
    if (!found.hasMatch()) {
      continue;
    }
    std::vector<std::string> parts;
    for (int i = 1; i <= found.lastCapturedIndex(); ++i) {
      parts.push_back(
          Translated(found.captured(i).toStdString(), depth + 1).toStdString());
    }
    const std::vector<std::string_view> views(parts.begin(), parts.end());
    return ToQString(FillText(translated.toStdString(), views));
  }
  return shown;
}

} // namespace

QString TranslatedMessage(const std::string &text) {
  return Translated(text, 0);
}

} // namespace cantalo
