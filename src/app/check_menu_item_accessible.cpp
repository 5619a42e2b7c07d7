/*
 * Gives a checkable QAction shown in a QMenu its own accessible interface: role CheckBox, a
 * checked, checkable, focused, disabled or invisible state, a name taken from the action's text,
 * and one toggle action. Create is the factory; it accepts only the class name "QAction" and takes
 * the first QMenu the action is shown in. Both members are QPointers, so once the action or the
 * menu is destroyed isValid turns false and the methods give empty values. The window and the
 * screen rectangle come from the menu.
 */
#include "app/check_menu_item_accessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWindow>

CCheckMenuItemAccessible::CCheckMenuItemAccessible(QAction* action, QMenu* menu)
    : m_action(action), m_menu(menu) {}

QAccessibleInterface* CCheckMenuItemAccessible::Create(const QString& className,
                                                       QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    // Returning nullptr lets Qt fall back to its own interface for that object.
    if (className != QLatin1String("QAction") || action == nullptr || !action->isCheckable())
        return nullptr;
    // When the action sits in several menus, the first one found is used.
    for (QObject* shownIn : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(shownIn))
            return new CCheckMenuItemAccessible(action, menu);
    }
    return nullptr;
}

bool CCheckMenuItemAccessible::isValid() const {
    return m_action != nullptr && m_menu != nullptr;
}

QObject* CCheckMenuItemAccessible::object() const {
    return m_action;
}

QWindow* CCheckMenuItemAccessible::window() const {
    // windowHandle is null while the menu has no native window.
    return m_menu != nullptr ? m_menu->windowHandle() : nullptr;
}

QAccessibleInterface* CCheckMenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(m_menu);
}

// A menu item is a leaf: it has no children and no child index.
QAccessibleInterface* CCheckMenuItemAccessible::child(int) const {
    return nullptr;
}

int CCheckMenuItemAccessible::childCount() const {
    return 0;
}

int CCheckMenuItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* CCheckMenuItemAccessible::childAt(int, int) const {
    return nullptr;
}

QString CCheckMenuItemAccessible::text(QAccessible::Text t) const {
    if (!isValid()) return {};
    switch (t) {
        case QAccessible::Name:
            return m_action->iconText();  // the text without its mnemonic mark
        case QAccessible::Accelerator:
            // The shortcut in the platform's own form, empty when there is none.
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
    }
}

// Ignored: the text always comes from the action.
void CCheckMenuItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect CCheckMenuItemAccessible::rect() const {
    if (!isValid()) return {};
    const QRect inMenu = m_menu->actionGeometry(m_action);
    // actionGeometry is in menu coordinates; the corner is moved to the screen and the size kept.
    return {m_menu->mapToGlobal(inMenu.topLeft()), inMenu.size()};
}

QAccessible::Role CCheckMenuItemAccessible::role() const {
    return QAccessible::CheckBox;
}

QAccessible::State CCheckMenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) return state;
    // Invisible while the menu is closed or the action hidden.
    state.invisible = !m_menu->isVisible() || !m_action->isVisible();
    state.disabled = !m_action->isEnabled();
    // Focused when it is the item the menu has highlighted.
    state.focused = m_menu->activeAction() == m_action;
    state.checkable = true;
    state.checked = m_action->isChecked();
    return state;
}

void* CCheckMenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only the action interface is offered; any other type gives nullptr.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList CCheckMenuItemAccessible::actionNames() const {
    // A disabled item offers no action.
    if (!isValid() || !m_action->isEnabled()) return {};
    return {toggleAction()};
}

void CCheckMenuItemAccessible::doAction(const QString& actionName) {
    // trigger on a checkable action flips its checked state and emits triggered, as a click in the
    // menu would.
    if (isValid() && m_action->isEnabled() && actionName == toggleAction()) m_action->trigger();
}

QStringList CCheckMenuItemAccessible::keyBindingsForAction(const QString&) const {
    return {};
}
