/*
 * Reads a guide file through zlib's gz functions, which pass plain files through and inflate gzip
 * ones. The handle is stored as void* and cast back by Handle. Read needs a successful Open first.
 * Position reports 0 before one, and the destructor closes any open handle.
 */
#include "guide/guide_file.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace {

gzFile Handle(void* file) {
    return static_cast<gzFile>(file);
}

}  // namespace

CGuideFile::~CGuideFile() {
    if (m_file != nullptr) gzclose_r(Handle(m_file));
}

bool CGuideFile::Open(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        // Whether the path exists decides which of the two messages is given.
        m_error = info.exists() ? QStringLiteral("not a file") : QStringLiteral("no such file");
        return false;
    }
    // This is the size on disk, in compressed bytes, the same measure Position reports, so the two
    // can be compared for progress.
    m_size = info.size();
    const QByteArray name = QFile::encodeName(path);
    m_file = gzopen(name.constData(), "rb");
    if (m_file == nullptr) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The 256 KiB buffer is set right after opening, before any read, as gzbuffer requires.
    gzbuffer(Handle(m_file), 256 * 1024);
    return true;
}

qint64 CGuideFile::Position() const {
    return m_file != nullptr ? qint64(gzoffset(Handle(m_file))) : 0;
}

qint64 CGuideFile::Read(char* buffer, qint64 size) {
    const int got = gzread(Handle(m_file), buffer, unsigned(size));
    int code = Z_OK;
    const char* message = gzerror(Handle(m_file), &code);
    // zlib reports a compressed file that ends early only as a "buffer error" at its end.
    if (got <= 0 && code == Z_BUF_ERROR) {
        m_error = QStringLiteral("the compressed file ends early (truncated download?)");
        return -1;
    }
    if (got < 0) {
        // Z_ERRNO means the failure came from the system, so errno describes it.
        m_error = code == Z_ERRNO ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QStringLiteral("the compressed data is damaged (%1)")
                                        .arg(QString::fromUtf8(message));
        return -1;
    }
    return got;
}
