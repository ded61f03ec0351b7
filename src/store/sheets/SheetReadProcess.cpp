/*
 * Runs the reading program as a child process for each read, feeds its standard output to a
 * SheetFrameDecoder as it arrives, and turns the outcome into a SheetAnswer. start() resets all
 * state and starts both a watchdog and the process. readOutput() decodes each chunk and emits
 * progress. processFinished() accepts the answer only after a normal zero exit with a Done
 * decoder. Cancelling, a timeout, an invalid frame and a failure to start all end in finish(),
 * whose running_ guard makes done() come once per start.
 */
#include "store/sheets/SheetReadProcess.h"

#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

SheetReadProcess::SheetReadProcess(QObject* parent) : QObject(parent), program_(defaultProgram()) {
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(kDefaultTimeoutMs);
    // When the watchdog fires, stop() kills the process and the answer carries TimedOut.
    connect(&watchdog_, &QTimer::timeout, this, [this] { stop(SheetProblem::TimedOut); });
}

SheetReadProcess::~SheetReadProcess() {
    if (process_) {
        // Disconnecting first keeps the kill's finished signal from reaching this object while it
        // is being destroyed. The wait is bounded to five seconds.
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(5000);
    }
}

QString SheetReadProcess::defaultProgram() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("vocalo-sheetread"));
}

void SheetReadProcess::start(const QString& file, int sheet, int maxRows) {
    // Starting while a read runs cancels it first, so done() is emitted for the old read with
    // Cancelled before the new state is set up.
    if (running_) stop(SheetProblem::Cancelled);
    answer_ = SheetAnswer();
    // The decoder is replaced because its Done and Invalid states are final.
    decoder_ = SheetFrameDecoder();
    running_ = true;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // With standard error discarded and standard input empty, the child cannot block writing error
    // output that nobody reads, or wait for input.
    process_->setStandardErrorFile(QProcess::nullDevice());
    process_->setStandardInputFile(QProcess::nullDevice());
    // A deck's collection is unpacked into the program's own temporary folder, which every
    // start empties, so a reader that dies leaves nothing behind for long.
    const QString temp = ProgramFolder::path(QStringLiteral("Temp"));
    // TMPDIR is only set when the folder exists. Otherwise the child inherits the unchanged
    // environment.
    if (QFileInfo(temp).isDir()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        process_->setProcessEnvironment(env);
    }
    connect(process_, &QProcess::readyReadStandardOutput, this, &SheetReadProcess::readOutput);
    connect(process_, &QProcess::finished, this, &SheetReadProcess::processFinished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only FailedToStart is handled here. A crash or a nonzero exit arrives through finished
        // and processFinished().
        if (error == QProcess::FailedToStart) finish(SheetProblem::Failed);
    });
    watchdog_.start();
    // The arguments are the file path, the sheet index and maxRows, the last two as decimal text.
    process_->start(program_, {file, QString::number(sheet), QString::number(maxRows)});
}

void SheetReadProcess::cancel() {
    if (running_) stop(SheetProblem::Cancelled);
}

bool SheetReadProcess::waitForDone(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (running_ && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !running_;
}

void SheetReadProcess::readOutput() {
    if (!running_ || !process_) return;
    const QByteArray bytes = process_->readAllStandardOutput();
    // The row count before feeding tells whether this chunk added rows.
    const int before = int(decoder_.sheet().rows.size());
    if (decoder_.feed(bytes) == SheetFrameDecoder::State::Invalid) {
        stop(SheetProblem::Failed);
        return;
    }
    // Progress is emitted whenever rows grew, and on every chunk once the Sheet frame has given
    // the row count.
    if (decoder_.sheet().rows.size() != before || decoder_.hasSheet())
        emit progress(int(decoder_.sheet().rows.size()), decoder_.sheet().rowCount);
}

void SheetReadProcess::processFinished(int exitCode, QProcess::ExitStatus status) {
    if (!running_) return;
    // Output may still be unread when finished arrives, so it is drained first. readOutput() can
    // itself stop the read on an invalid frame, hence the second check.
    readOutput();
    if (!running_) return;
    // A clean exit with a complete, valid answer is the only good end.
    if (status != QProcess::NormalExit || exitCode != 0 ||
        decoder_.state() != SheetFrameDecoder::State::Done) {
        finish(SheetProblem::Failed);
        return;
    }
    answer_.names = decoder_.names();
    answer_.sheet = decoder_.takeSheet();
    // The problem is None after End, or the code the child sent in its Problem frame.
    finish(decoder_.problem());
}

void SheetReadProcess::stop(SheetProblem problem) {
    if (process_) {
        // Disconnecting before the kill keeps the resulting finished signal from re-entering
        // processFinished().
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(5000);
    }
    finish(problem);
}

void SheetReadProcess::finish(SheetProblem problem) {
    if (!running_) return;
    running_ = false;
    watchdog_.stop();
    answer_.problem = problem;
    // Names are only copied on a good end, so with any problem the answer also drops whatever
    // sheet data it holds.
    if (problem != SheetProblem::None) answer_.sheet = SheetData();
    if (process_) {
        process_->disconnect(this);
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(5000);
        }
        // deleteLater is used because finish() can run inside a signal emitted by this very
        // process.
        process_->deleteLater();
        process_ = nullptr;
    }
    emit done();
}
