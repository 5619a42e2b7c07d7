#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/desktop_session.h"

// The program's windows as a screen reader reads them (accessible_tree.py over AT-SPI), for a
// program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the session's desktop.

// Every object of the window in order: role, name, description, value, states.
inline QList<QStringList> ReadAccessibleObjects(CDesktopSession& session, const QString& window) {
    QProcess reader;
    reader.setProcessEnvironment(session.Environment());
    reader.start("/usr/bin/python3", {ZENTAVO_ACCESSIBLE_TREE, "Zentavo", window});
    const bool finished = reader.waitForFinished(60000);
    const QString errors = QString::fromUtf8(reader.readAllStandardError());
    EXPECT_TRUE(finished && reader.exitCode() == 0) << errors.toStdString();
    QList<QStringList> objects;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 5) objects << fields;
    }
    return objects;
}

// The same by "role: name", each with its description, value and states (the last one of a
// role and name).
inline QMap<QString, QStringList> ReadAccessibleTree(CDesktopSession& session,
                                                     const QString& window = "Zentavo") {
    QMap<QString, QStringList> tree;
    for (const QStringList& fields : ReadAccessibleObjects(session, window))
        tree.insert(fields[0] + ": " + fields[1], fields.mid(2));
    return tree;
}
