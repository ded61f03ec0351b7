#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

struct zip;

// A zip package opened read-only with libzip: the .xlsx workbooks and the .apkg decks.
class ZipPackage {
  public:
    enum class Read { Ok, Missing, TooLarge, Damaged };

    explicit ZipPackage(const QString& path);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool isOpen() const { return zip_ != nullptr; }
    int openError() const { return error_; }
    bool has(const QString& name) const;
    // The member's bytes, read whole; a member whose stated size passes maxBytes is refused
    // before anything is unpacked.
    Read read(const QString& name, qint64 maxBytes, QByteArray& out) const;
    // The member unpacked in pieces to sink (false from sink stops with Damaged); refused with
    // TooLarge as soon as its stated or its real size passes maxBytes.
    Read stream(const QString& name, qint64 maxBytes,
                const std::function<bool(const char* data, qint64 size)>& sink) const;

  private:
    zip* zip_ = nullptr;
    int error_ = 0;
};

// The file starts like a zip package.
bool hasZipHead(const QString& path);
