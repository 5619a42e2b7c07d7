#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

// A menu item that can be ticked (Record, Always On Top) as screen readers see it: a check box
// inside its menu, checked or not. Qt's own menu items are plain "menu item"s to AT-SPI, which
// here passes on neither a check-menu-item role nor the checkable state, so a reader could
// only tell a ticked item and never one that can be ticked.
class CCheckMenuItemAccessible final : public QAccessibleInterface,
                                       public QAccessibleActionInterface {
public:
    CCheckMenuItemAccessible(QAction* action, QMenu* menu);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // The factory for QAccessible::installFactory: checkable actions shown in a menu.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

private:
    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
};
