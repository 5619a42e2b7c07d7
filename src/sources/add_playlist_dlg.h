#pragma once

#include <QDialog>

#include "sources/source_store.h"

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// File → "Add Playlist..." and the Playlists dialog's Add... and Edit...: a playlist's address
// or file (Browse...), its name (the file's or host's name until the user types one), its
// guide addresses (one a line; empty: those the playlist's header names) and how often it is
// refreshed by itself.
class CAddPlaylistDlg final : public QDialog {
    Q_OBJECT

public:
    // An empty `source` adds a new one; a stored one is edited.
    explicit CAddPlaylistDlg(const SourceRecord& source, QWidget* parent = nullptr);

    // The source as the user left it.
    SourceRecord Source() const;

    // The name a playlist gets from its address: the file's name without extension, else the
    // host's name.
    static QString DefaultName(const QString& address);

    void accept() override;

private:
    void Browse();
    void FollowAddress(const QString& address);

    SourceRecord m_source;
    QLineEdit* m_pAddress;
    QLineEdit* m_pName;
    QPlainTextEdit* m_pGuides;
    QSpinBox* m_pHours;
    bool m_bNameTyped = false;
};
