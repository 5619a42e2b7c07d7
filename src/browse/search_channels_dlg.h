#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class CClientDBManager;
class CSkinButton;
class CUserPrompt;
class QComboBox;
class QLineEdit;

// Commands of the search dialog's buttons.
inline constexpr int kCmdSimpleSearch = 12212;
inline constexpr int kCmdAdvancedSearch = 12213;
inline constexpr int kCmdCloseSearch = 12214;

// "Search Channels": a keyword in station names and comments, or a name fragment with a
// quality, a language and a country. The dialog only writes the query; the station list
// lists it and the dialog closes with Accepted once something was listed.
class CSearchChannelsDlg : public QDialog {
    Q_OBJECT

public:
    // Lists the stations of a query under a label; true when it listed any.
    using ListBuilder = std::function<bool(const QString& sql, const QString& label)>;

    CSearchChannelsDlg(CClientDBManager& catalogue, CUserPrompt& prompt, ListBuilder listBuilder,
                       QWidget* parent = nullptr);

    // The simple search's query, or empty when no keyword was typed.
    QString BuildSimpleSearchSql() const;
    // The bracketed condition of the advanced search, or empty when nothing was chosen.
    QString BuildAdvancedWhere() const;

    QLineEdit* KeywordEdit() const { return m_pKeyword; }
    QLineEdit* NameEdit() const { return m_pName; }
    QComboBox* CountryBox() const { return m_pCountry; }
    QComboBox* QualityBox() const { return m_pQuality; }
    QComboBox* LanguageBox() const { return m_pLanguage; }
    CSkinButton* Button(int commandId) const;

protected:
    // Enter never closes the dialog by itself.
    void accept() override {}
    // Enter in a field runs that field's search.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void AddLabelledField(const char* label, int y, QWidget* field);
    void OnCommand(int commandId);
    void Search(const QString& sql);

    CClientDBManager& m_catalogue;
    CUserPrompt& m_prompt;
    ListBuilder m_listBuilder;
    QLineEdit* m_pKeyword = nullptr;
    QLineEdit* m_pName = nullptr;
    QComboBox* m_pCountry = nullptr;
    QComboBox* m_pQuality = nullptr;
    QComboBox* m_pLanguage = nullptr;
    CSkinButton* m_pSimple = nullptr;
    CSkinButton* m_pAdvanced = nullptr;
    CSkinButton* m_pClose = nullptr;
};
