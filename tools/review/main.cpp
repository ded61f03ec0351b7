/*
 * Runs `runReviewCommand` on the full argument list, reading standard input and writing standard
 * output and standard error.
 */
#include "ReplayCommand.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runReviewCommand(app.arguments(), in, out, err);
}
