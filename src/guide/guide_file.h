#pragma once

#include <QString>

#include "guide/xmltv_reader.h"

// A guide file on disk, plain or gzip-compressed (told apart by its first bytes, whatever its
// name), read through zlib. A compressed file that ends early or is damaged fails with a
// message that says so.
class CGuideFile final : public IGuideByteSource {
public:
    CGuideFile() = default;
    ~CGuideFile() override;
    CGuideFile(const CGuideFile&) = delete;
    CGuideFile& operator=(const CGuideFile&) = delete;

    // False with ErrorText() set when the file cannot be opened.
    bool Open(const QString& path);
    // The file's size on disk, for progress.
    qint64 Size() const { return m_size; }
    // How much of the file (compressed bytes) has been read so far.
    qint64 Position() const;
    qint64 Read(char* buffer, qint64 size) override;
    QString ErrorText() const override { return m_error; }

private:
    void* m_file = nullptr;  // gzFile
    qint64 m_size = 0;
    QString m_error;
};
