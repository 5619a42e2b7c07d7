#pragma once

#include <QAccessibleWidget>

class CTextLabel;

// A text label as screen readers see it: named by its text (unless it has a name of its own),
// described by its tooltip, with the role it was given; a clickable label is a focusable link
// whose press action follows it. Its text changes reach them as name changes (QLabel sends
// them), which they read out for a status bar.
class CTextLabelAccessible : public QAccessibleWidget {
public:
    explicit CTextLabelAccessible(CTextLabel* label);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The factory for QAccessible::installFactory.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

private:
    CTextLabel* Label() const;
    bool IsLink() const;
};
