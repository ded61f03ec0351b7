#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Text rules of the read-and-translate frame that need no widget.
namespace ReadTranText {

// A text file's bytes as text: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE;
// without one the bytes are UTF-8 when valid, else GB18030 (files saved by Chinese Windows).
// Half a surrogate pair becomes U+FFFD.
QString decodeFile(const QByteArray& bytes);

// The text cut after each sentence end (. ! ? … 。 ！ ？ ； and line breaks), closing quotes
// and the whitespace that follows staying with their sentence; joined, the pieces give the text
// back unchanged.
QStringList sentences(const QString& text);

// What a mouse release records for reading: the trimmed selection, or nothing when the pane or
// the selection holds only whitespace.
std::optional<QString> selectionToRead(const QString& paneText, const QString& selection);

// The name (without folder) of the MP3 of a reading: its first few words and a time stamp,
// with every character a file name cannot hold replaced.
QString mp3FileName(const QString& text, const QDateTime& when);

}  // namespace ReadTranText
