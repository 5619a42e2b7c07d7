#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// Inflates a gzip or zlib stream piece by piece as it arrives (several gzip members one after
// the other, as `cat a.gz b.gz` makes, inflate to their texts joined). The output goes on in
// pieces of at most 64 KiB, so a consumer that stops takes no more than that past its limit.
class CGzipInflater {
public:
    // Takes one piece of output; false stops the inflating.
    using Output = std::function<bool(QByteArrayView piece)>;

    CGzipInflater();
    ~CGzipInflater();
    CGzipInflater(const CGzipInflater&) = delete;
    CGzipInflater& operator=(const CGzipInflater&) = delete;

    // False when the data is damaged (Error() says so) or the output stopped.
    bool Feed(QByteArrayView input, const Output& output);
    // False when the stream ended in the middle.
    bool Finish();
    QString Error() const { return m_error; }

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    bool m_bEnded = false;  // the last member is complete
    QString m_error;
};

// True when the bytes begin as a gzip file does.
bool IsGzipStart(QByteArrayView bytes);
