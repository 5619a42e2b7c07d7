#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor over the whole program for as long as the object lives; Qt::BusyCursor
// (arrow and wait sign) while the window keeps working.
class CWaitCursor {
public:
    explicit CWaitCursor(Qt::CursorShape shape = Qt::WaitCursor) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
