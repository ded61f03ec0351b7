/*
 * Tests that AtomicFile and the writeFileAtomically and copyFileAtomically helpers replace a
 * target only as a whole, leave no temporary behind, keep the target's permissions, and recognise
 * only their own temporary names. Each test gets a fresh temporary folder holding "lesson.mp3"
 * with the bytes "old". others() lists whatever else is in that folder, so a leftover temporary
 * shows up as a failure.
 */
#include "core/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace {

// Returns "<missing>" when the file cannot be opened, so a missing file never equals any expected
// content, not even an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AtomicFileTest : public ::testing::Test {
  protected:
    // dir is declared before target, so it is built first and dir.path() is valid here; the "old"
    // bytes give every test a file to replace.
    AtomicFileTest() : target(dir.path() + "/lesson.mp3") {
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write("old");
    }
    // Everything in the folder but the target.
    QStringList others() const {
        // Hidden is included so that dot-named temporaries are counted too.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("lesson.mp3");
        return names;
    }

    QTemporaryDir dir;
    QString target;
};

// Whatever ends a write, the target is the old file or the whole new one and no temporary
// stays behind.
TEST_F(AtomicFileTest, TargetIsOldOrNewAndNoTemporaryStays) {
    // 256 KiB, so the 64 KiB limit case runs out of room part way through the write.
    const QByteArray big(256 * 1024, 'n');
    const struct {
        const char* what;
        bool commit;
        qint64 limit;  // 0: no limit
        // What commit() must return for this case; after is what the target must hold once the
        // case ends.
        bool committed;
        QByteArray after;
    } cases[] = {
        {"committed", true, 0, true, big},
        {"discarded", false, 0, false, "old"},
        {"disk full mid-write", true, 64 * 1024, false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtomicFile out(target);
        ASSERT_TRUE(out.open());
        EXPECT_TRUE(AtomicFile::isTemporaryName(QFileInfo(out.temporaryPath()).fileName()));
        {
            // The limit lives only inside this block, so it no longer applies when the target is
            // checked and reset afterwards.
            std::optional<FileSizeLimit> full;
            if (c.limit) full.emplace(c.limit);
            // The first 1000 bytes go through write() and the rest straight through device(), so
            // both paths must end up in the same temporary.
            out.write(big.left(1000));
            out.device().write(big.mid(1000));
            EXPECT_EQ(bytesOf(target), "old");  // not yet
            if (c.commit) {
                EXPECT_EQ(out.commit(), c.committed);
            } else {
                out.discard();
            }
        }
        EXPECT_EQ(bytesOf(target), c.after);
        EXPECT_EQ(others(), QStringList{});
        // Only a commit that failed must explain itself; a discard has no error to report.
        if (!c.committed && c.commit) {
            EXPECT_FALSE(out.errorString().isEmpty());
        }
        // Puts "old" back for the next case, since the committed case left the 256 KiB content in
        // the target.
        writeFileAtomically(target, "old");
    }
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissionsAndAMissingFolderFailsCleanly) {
    // The target is narrowed to owner read and write, so the test can see whether the replacement
    // keeps these bits or gets fresh ones.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    EXPECT_EQ(bytesOf(target), "new");
    // Owner, group and other bits (not Qt's bits for the user running the test).
    EXPECT_EQ(QFile::permissions(target) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    QString error;
    // A folder that does not exist is not created; the write fails and fills in error.
    EXPECT_FALSE(writeFileAtomically(dir.path() + "/missing/x.lrc", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // A missing source must fail without leaving a partial destination behind.
    EXPECT_FALSE(copyFileAtomically(dir.path() + "/nothing.dat", dir.path() + "/copy.dat", &error));
    EXPECT_FALSE(QFile::exists(dir.path() + "/copy.dat"));
    ASSERT_TRUE(copyFileAtomically(target, dir.path() + "/copy.dat"));
    EXPECT_EQ(bytesOf(dir.path() + "/copy.dat"), "new");
}

// Per the table, a recognised name is a non-empty base, a dot, exactly six letters or digits and
// ".vtmp", optionally followed by "-journal" or "-wal". Five characters, a hyphen inside the six,
// a missing base or a further extension are all rejected.
TEST(AtomicFileNames, OnlyThisWritersTemporariesAreRecognised) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"L1.mp3.aB3dE5.vtmp", true},
        {"Config.ini.000000.vtmp", true},
        {"u_Data.dat.Qw12er.vtmp-journal", true},
        {"x.Qw12er.vtmp-wal", true},
        {"L1.mp3.vtmp", false},
        {"L1.mp3.aB3dE.vtmp", false},
        {"L1.mp3.aB3-E5.vtmp", false},
        {".aB3dE5.vtmp", false},
        {"L1.mp3.aB3dE5.vtmp.mp3", false},
        {"L1.mp3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomicFile::isTemporaryName(c.name), c.temporary) << c.name;
}

}  // namespace
