#pragma once

#include <QString>

// A real file system of a few hundred KiB (tmpfs) mounted in the test sandbox while the object
// lives, for recordings that fill their disk. Mounting needs root: IsMounted() says whether it
// worked, Error() why not.
class CSmallDisk {
public:
    explicit CSmallDisk(int kibibytes);
    ~CSmallDisk();
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    // Takes the disk away at once, as an unplugged one goes (files open on it stay open).
    void Unmount();
    QString Error() const { return m_error; }
    QString Path() const { return m_path; }

private:
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};
