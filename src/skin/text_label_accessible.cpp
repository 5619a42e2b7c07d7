/*
 * Gives a CTextLabel its screen-reader interface. Create builds one only for that class. Each
 * query reads the label live, so a label switched into notify mode becomes a link at once, with
 * the linked state and a press action that calls Follow. Name and description fall back to the
 * label's text and tooltip when none was set.
 */
#include "skin/text_label_accessible.h"

#include "skin/text_label.h"

CTextLabelAccessible::CTextLabelAccessible(CTextLabel* label)
    : QAccessibleWidget(label, label->AccessibleRole()) {}

QAccessibleInterface* CTextLabelAccessible::Create(const QString& className, QObject* object) {
    auto* label = qobject_cast<CTextLabel*>(object);
    // Both the class name and the cast must match; any other object gets nullptr, so Qt asks its
    // other factories.
    if (className != QLatin1String("CTextLabel") || label == nullptr) return nullptr;
    return new CTextLabelAccessible(label);
}

CTextLabel* CTextLabelAccessible::Label() const {
    return static_cast<CTextLabel*>(widget());
}

bool CTextLabelAccessible::IsLink() const {
    return Label()->HasNotifyStyle();
}

QAccessible::Role CTextLabelAccessible::role() const {
    return IsLink() ? QAccessible::Link : Label()->AccessibleRole();
}

QString CTextLabelAccessible::text(QAccessible::Text t) const {
    // simplified collapses runs of whitespace and newlines, so "Now\n  playing" is read as "Now
    // playing".
    if (t == QAccessible::Name && Label()->accessibleName().isEmpty())
        return Label()->text().simplified();
    if (t == QAccessible::Description && Label()->accessibleDescription().isEmpty())
        return Label()->toolTip();
    return QAccessibleWidget::text(t);
}

QAccessible::State CTextLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (IsLink()) state.linked = true;
    return state;
}

QStringList CTextLabelAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (IsLink()) names.prepend(pressAction());
    return names;
}

void CTextLabelAccessible::doAction(const QString& actionName) {
    if (IsLink() && actionName == pressAction()) {
        Label()->Follow();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
