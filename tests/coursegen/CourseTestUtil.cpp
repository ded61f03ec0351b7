/*
 * Helpers for the coursegen tests: they locate the fixture course, copy folder trees, read, write
 * and edit files, and run a build from a few options. Db wraps a read-only SQLite connection under
 * a name of its own, with queries returning all rows or one value.
 */
#include "CourseTestUtil.h"

#include "FixtureCourse.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace cgtest {

QString fixtureCourse() {
    return coursegen::fixtureCourseFolder();
}

void copyTree(const QString& from, const QString& to) {
    // Only files are visited and their folders made as needed, so empty folders are not copied.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A failed ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void editFile(const QString& path, const QString& from, const QString& to) {
    QString text = QString::fromUtf8(readFile(path));
    // Only the first occurrence is replaced.
    const qsizetype at = text.indexOf(from);
    ASSERT_GE(at, 0) << from.toStdString() << " not in " << path.toStdString();
    text.replace(at, from.size(), to);
    writeFile(path, text.toUtf8());
}

coursegen::BuildResult build(const QString& course, const QString& out, const QString& cache,
                             coursegen::SpeechSource* speech, bool force) {
    coursegen::BuildOptions options;
    options.course = course;
    options.out = out;
    options.cache = cache;
    options.speech = speech;
    options.force = force;
    return coursegen::buildCourse(options);
}

Db::Db(const QString& path) {
    static int counter = 0;
    // Each Db gets its own connection name, e.g. cgtest-1 then cgtest-2, so several can be open at
    // once.
    name_ = QStringLiteral("cgtest-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    // The isFile check makes a missing path fail instead of being opened.
    EXPECT_TRUE(QFileInfo(path).isFile() && db.open()) << path.toStdString();
}

Db::~Db() {
    // database() is called with open set to false, so the connection is closed, not reopened,
    // before its name is removed.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

std::vector<QVariantList> Db::rows(const QString& sql) {
    std::vector<QVariantList> out;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next()) {
        QVariantList row;
        // Copies every column of the current row.
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out.push_back(row);
    }
    return out;
}

QVariant Db::value(const QString& sql) {
    const auto all = rows(sql);
    // First column of the first row, or an invalid QVariant when the query gives no rows.
    return all.empty() || all.front().isEmpty() ? QVariant() : all.front().front();
}

}  // namespace cgtest
