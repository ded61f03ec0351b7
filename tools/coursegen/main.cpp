// coursegen: builds the program's Data folder and installed files from the course sources.
#include "Commands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = coursegen::runCommand(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
