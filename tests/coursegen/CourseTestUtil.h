#pragma once

#include "CourseBuilder.h"
#include "SpeechSource.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <atomic>
#include <vector>

namespace cgtest {

QString fixtureCourse();
// Copies a folder tree (the fixture course, before a test edits it).
void copyTree(const QString& from, const QString& to);
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Replaces the first occurrence of `from` in a text file.
void editFile(const QString& path, const QString& from, const QString& to);

// espeak-ng, counting the clips it is asked to say.
class CountingSpeech : public coursegen::SpeechSource {
  public:
    QByteArray identity(coursegen::Voice voice) const override { return real_.identity(voice); }
    std::optional<Pcm> synthesize(coursegen::Voice voice, const QString& text) override {
        ++calls;
        return real_.synthesize(voice, text);
    }
    std::atomic<int> calls{0};

  private:
    coursegen::EspeakSpeech real_;
};

coursegen::BuildResult build(const QString& course, const QString& out, const QString& cache,
                             coursegen::SpeechSource* speech = nullptr, bool force = false);

// A read-only connection to one database file, closed with the object.
class Db {
  public:
    explicit Db(const QString& path);
    ~Db();
    // The rows of a query as lists of values.
    std::vector<QVariantList> rows(const QString& sql);
    QVariant value(const QString& sql);

  private:
    QString name_;
};

}  // namespace cgtest
