#include "browse/search_channels_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <iterator>

#include "browse/browse_texts.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/sql_text.h"
#include "platform/user_prompt.h"
#include "skin/skin_button.h"
#include "skin/skin_captions.h"
#include "skin/skin_resource_ids.h"
#include "skin/wait_cursor.h"

namespace {

// A rectangle in dialog units of the reference font, in pixels.
constexpr QRect Dlu(int x, int y, int w, int h) {
    return {x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8};
}

// The id of the cached entry a list's selected index stands for (index 0 is the blank one).
qint32 IdOfChoice(const IdNameTable* table, int index) {
    return table->ids[static_cast<size_t>(index - 1)];
}

// The place of a label left of its field at y: as wide as the room before the field, so
// "Station Name:" fits in the desktop's font.
constexpr QRect LabelPlace(int y) {
    return Dlu(18, y, 56, 12);
}

void FillChoices(QComboBox* box, const IdNameTable* table) {
    box->addItem(QString());
    if (!table) return;
    for (const QString& name : table->names) box->addItem(name);
}

// One term of the advanced condition, joined to what came before it.
void AppendTerm(QString& clause, const QString& joined, const QString& alone) {
    clause = clause.isEmpty() ? alone : clause + joined;
}

}  // namespace

CSearchChannelsDlg::CSearchChannelsDlg(CClientDBManager& catalogue, CUserPrompt& prompt,
                                       ListBuilder listBuilder, QWidget* parent)
    : QDialog(parent),
      m_catalogue(catalogue),
      m_prompt(prompt),
      m_listBuilder(std::move(listBuilder)) {
    setWindowTitle(kSearchTitle);
    setFixedSize(Dlu(0, 0, 224, 202).size());
    CreateControls();
}

void CSearchChannelsDlg::CreateControls() {
    (new QGroupBox(kSearchSimpleGroup, this))->setGeometry(Dlu(17, 5, 184, 51));
    m_pKeyword = new QLineEdit(this);
    m_pKeyword->setGeometry(Dlu(27, 26, 113, 12));
    // No label shows beside it: its group's title names it.
    m_pKeyword->setAccessibleName(QString::fromLatin1(kSearchKeywordName));

    (new QGroupBox(kSearchAdvancedGroup, this))->setGeometry(Dlu(17, 64, 184, 110));
    m_pName = new QLineEdit(this);
    AddLabelledField(kSearchNameLabel, 82, m_pName);
    m_pCountry = new QComboBox(this);
    AddLabelledField(kSearchCountryLabel, 103, m_pCountry);
    m_pQuality = new QComboBox(this);
    AddLabelledField(kSearchQualityLabel, 122, m_pQuality);
    m_pLanguage = new QComboBox(this);
    AddLabelledField(kSearchLanguageLabel, 139, m_pLanguage);

    m_pQuality->addItem(QString());
    for (const char* quality : kQualityNames) m_pQuality->addItem(quality);
    FillChoices(m_pLanguage, m_catalogue.GetLanguages());
    FillChoices(m_pCountry, m_catalogue.GetCountries());

    m_pSimple = AddCommandButton(this, kCmdSimpleSearch, kSearchButtonText, kBmpSearchButtonNormal,
                                 kBmpSearchButtonHover, kBmpSearchButtonPressed, {230, 46});
    m_pAdvanced =
        AddCommandButton(this, kCmdAdvancedSearch, kSearchButtonText, kBmpSearchButtonNormal,
                         kBmpSearchButtonHover, kBmpSearchButtonPressed, {230, 260});
    m_pClose = AddCommandButton(this, kCmdCloseSearch, kSearchCloseText, kBmpCloseButtonNormal,
                                kBmpCloseButtonHover, kBmpCloseButtonPressed, {230, 300});
    for (CSkinButton* button : {m_pSimple, m_pAdvanced, m_pClose}) {
        connect(button, &CSkinButton::Command, this, &CSearchChannelsDlg::OnCommand);
    }
    // Both search buttons read "Search"; their names say which search each runs. The tooltips
    // are the descriptions.
    m_pSimple->setAccessibleName(QString::fromLatin1(kSearchSimpleButtonName));
    m_pAdvanced->setAccessibleName(QString::fromLatin1(kSearchAdvancedButtonName));
    m_pClose->setAccessibleName(QString::fromLatin1(kCaptionClose));
    // Tab goes as the eye does: the simple search, then the advanced one from the top down.
    QWidget* const order[] = {m_pKeyword, m_pSimple,   m_pName,     m_pCountry,
                              m_pQuality, m_pLanguage, m_pAdvanced, m_pClose};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// The label left of its field at y; screen readers name the field by it.
void CSearchChannelsDlg::AddLabelledField(const char* label, int y, QWidget* field) {
    auto* text = new QLabel(QString::fromLatin1(label), this);
    text->setGeometry(LabelPlace(y));
    text->setBuddy(field);
    field->setAccessibleName(text->text().remove(QLatin1Char(':')));
    field->setGeometry(Dlu(75, y, 114, 12));
}

CSkinButton* CSearchChannelsDlg::Button(int commandId) const {
    for (CSkinButton* button : {m_pSimple, m_pAdvanced, m_pClose}) {
        if (button->CommandId() == commandId) return button;
    }
    return nullptr;
}

QString CSearchChannelsDlg::BuildSimpleSearchSql() const {
    const QString keyword = m_pKeyword->text();
    if (keyword.isEmpty()) return {};
    const QString pattern = SqlLikeText(keyword);
    return kSqlSimpleSearchName + pattern + kSqlSimpleSearchComments + pattern +
           kSqlSimpleSearchEnd;
}

QString CSearchChannelsDlg::BuildAdvancedWhere() const {
    QString clause;
    if (!m_pName->text().isEmpty()) {
        clause = kSqlAdvancedName + SqlLikeText(m_pName->text()) + kSqlAdvancedNameEnd;
    }
    if (const int quality = m_pQuality->currentIndex(); quality > 0) {
        const QString rank = IntToString(kQualityRankBase - quality) + kSqlAdvancedTermEnd;
        AppendTerm(clause, kSqlAdvancedAndQuality + rank, kSqlAdvancedQuality + rank);
    }
    if (const int language = m_pLanguage->currentIndex(); language > 0) {
        const QString term = kSqlAdvancedLanguage +
                             IntToString(IdOfChoice(m_catalogue.GetLanguages(), language)) +
                             kSqlAdvancedTermEnd;
        AppendTerm(clause, kSqlAdvancedAnd + term, term);
    }
    if (const int country = m_pCountry->currentIndex(); country > 0) {
        const QString term = kSqlAdvancedCountry +
                             IntToString(IdOfChoice(m_catalogue.GetCountries(), country)) +
                             kSqlAdvancedTermEnd;
        AppendTerm(clause, kSqlAdvancedAnd + term, term);
    }
    if (clause.isEmpty()) return {};
    return kSqlAdvancedOpen + clause + kSqlAdvancedClose;
}

void CSearchChannelsDlg::OnCommand(int commandId) {
    switch (commandId) {
        case kCmdSimpleSearch: {
            const QString sql = BuildSimpleSearchSql();
            if (sql.isEmpty()) {
                m_prompt.Tell(this, kMsgFillKeyword);
            } else {
                Search(sql);
            }
            break;
        }
        case kCmdAdvancedSearch: {
            const QString where = BuildAdvancedWhere();
            if (where.isEmpty()) {
                m_prompt.Tell(this, kMsgFillSelections);
            } else {
                Search(kSqlAdvancedSelect + where + kSqlAdvancedNotDeleted);
            }
            break;
        }
        case kCmdCloseSearch:
            reject();
            break;
        default:
            break;
    }
}

// Enter in a field (which passes it on) runs that field's search; a button takes its own Enter.
void CSearchChannelsDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus == m_pKeyword) {
        OnCommand(kCmdSimpleSearch);
    } else if (focus == m_pName || focus == m_pCountry || focus == m_pQuality ||
               focus == m_pLanguage) {
        OnCommand(kCmdAdvancedSearch);
    }
}

void CSearchChannelsDlg::Search(const QString& sql) {
    bool listed = false;
    {
        const CWaitCursor wait;
        listed = m_listBuilder && m_listBuilder(sql, kSearchResultLabel);
    }
    if (listed) done(QDialog::Accepted);
}
