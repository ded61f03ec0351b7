#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh program folder for one test: ProgramFolder points at it while the object lives.
class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();

    QString root() const;  // with a trailing separator
    // Writes a file under the folder (creating folders), returns its path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    // The folder of the tiny test course (tests/fixtures).
    static QString fixtures();

  private:
    QTemporaryDir dir_;
};
