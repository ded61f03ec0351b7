#pragma once

#include "store/sheets/SheetFrames.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

// What one read brought back: the worksheet names and the sheet, or why there is none.
struct SheetAnswer {
    SheetProblem problem = SheetProblem::None;
    QStringList names;
    SheetData sheet;
};

// Reads a spreadsheet in a process of its own (vocalo-sheetread beside the program), so a file
// that crashes a reader, exhausts its memory or loops ends only that process. The process runs
// under limits of its own; here a watchdog ends it when it takes too long, and every frame it
// sends is checked before it is believed. Runs asynchronously: done() follows start() once.
class SheetReadProcess : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultTimeoutMs = 60000;

    explicit SheetReadProcess(QObject* parent = nullptr);
    ~SheetReadProcess() override;

    // The reading program beside the running one.
    static QString defaultProgram();
    void setProgram(const QString& program) { program_ = program; }
    void setTimeoutMs(int ms) { watchdog_.setInterval(ms); }

    // Reads worksheet `sheet` of the file, keeping its first maxRows rows.
    void start(const QString& file, int sheet, int maxRows);
    // Ends the reading process; done() follows with SheetProblem::Cancelled.
    void cancel();
    bool isRunning() const { return running_; }
    const SheetAnswer& answer() const { return answer_; }
    SheetAnswer takeAnswer() { return std::move(answer_); }
    // Runs the event loop until done() (tests); false when it did not come within ms.
    bool waitForDone(int ms);

  signals:
    // Rows of the sheet arrived so far, and the sheet's row count (0 until it is known).
    void progress(int rows, int rowCount);
    void done();

  private:
    void readOutput();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void stop(SheetProblem problem);
    void finish(SheetProblem problem);

    QString program_;
    QProcess* process_ = nullptr;
    QTimer watchdog_;
    SheetFrameDecoder decoder_;
    SheetAnswer answer_;
    bool running_ = false;
};
