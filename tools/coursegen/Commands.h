#pragma once

#include <QStringList>
#include <QTextStream>

namespace coursegen {

// The command line of the tool, without the program name:
//   build [--course DIR] [--out DIR] [--cache DIR] [--jobs N] [--force]
//   check [--course DIR]
//   dump BOOK [--out DIR]
//   encipher|decipher --field word|sentence --lang es|zh TEXT
// Returns the process exit code (0 success, 1 failure, 2 usage error).
int runCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace coursegen
