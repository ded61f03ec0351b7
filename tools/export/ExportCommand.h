#pragma once

#include <QStringList>
#include <QTextStream>

// vocalo-export: writes every lesson of a book (or one lesson) as MP3 + LRC, with the
// options of the MP3 production frame, one lesson per worker thread. Returns the exit code:
// 0 all written, 1 a lesson failed, 2 a usage error (unknown book or lesson, an output
// folder that cannot be written).
int runExportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
