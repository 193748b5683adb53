/*
 * Drives the editors' name search. SearchNames walks list positions first..last, maps each through
 * gAlphaID to its record's name, and keeps the names that contain the text, ignoring case.
 * NameSearch connects the toggle, Cancel and Search buttons, and Enter in the text box, and
 * switches which of the main list and the result list is visible. The toggle's caption holds the
 * state: after a search it reads "List all", and clicking it then restores the main list instead
 * of opening the frame.
 */
#include "name_search.h"
#include "app/entry_list_model.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

const QString NameSearch::kFrameCaption = QStringLiteral("Type in your search criteria.  Wildcards (*) are NOT permitted");
const QString NameSearch::kEmptyMessage = QStringLiteral("You have to enter text to search.  Search cancelled.");
const QString NameSearch::kResultsPrompt = QStringLiteral("Search Results");
const QString NameSearch::kSearchCaption = QStringLiteral("Search");
const QString NameSearch::kListAllCaption = QStringLiteral("List all");

EntryList SearchNames(const Catalogue &cat, const Catalogue::PerRecord<QString> &names, int first, int last,
                      const QString &text, SearchItemData itemData)
{
    EntryList out;
    if (text.isEmpty())
        return out;
    for (int p = first; p <= last; ++p) {
        // Going through gAlphaID by position keeps the results in list order, not in record-ID
        // order.
        const int id = cat.gAlphaID[size_t(p)];
        const QString &name = names[size_t(id)];
        if (name.contains(text, Qt::CaseInsensitive))
            out.push_back({name, int16_t(itemData == SearchItemData::Position ? p : id)});
    }
    return out;
}

NameSearch::NameSearch(const NameSearchControls &controls, const NameSearchSource &source, Dialogs &dialogs,
                       QObject *parent)
    : QObject(parent), m_c(controls), m_source(source), m_dialogs(dialogs)
{
    m_c.cancel->setText(QStringLiteral("Cancel"));
    m_c.search->setText(kSearchCaption);
    if (auto *box = qobject_cast<QGroupBox *>(m_c.frame))
        box->setTitle(kFrameCaption);
    // A results box without an EntryListModel gets one here, which is what lets searchClicked
    // static_cast its model.
    if (!qobject_cast<EntryListModel *>(m_c.results->model()))
        m_c.results->setModel(new EntryListModel(m_c.results));
    connect(m_c.toggle, &QPushButton::clicked, this, &NameSearch::toggleClicked);
    connect(m_c.cancel, &QPushButton::clicked, this, &NameSearch::cancelClicked);
    connect(m_c.search, &QPushButton::clicked, this, &NameSearch::searchClicked);
    connect(m_c.text, &QLineEdit::returnPressed, this, &NameSearch::searchClicked);
    m_c.frame->setVisible(false);
    showMainList();
}

void NameSearch::showMainList()
{
    m_c.results->setVisible(false);
    m_c.mainList->setVisible(true);
    m_c.toggle->setText(kSearchCaption);
}

void NameSearch::toggleClicked()
{
    // The caption is compared upper-cased on both sides, so a "List all" set in any case still
    // counts as that state.
    if (m_c.toggle->text().toUpper() == kListAllCaption.toUpper()) {
        showMainList();
        return;
    }
    m_c.frame->setVisible(true);
    m_c.results->setVisible(true);
    m_c.mainList->setVisible(false);
    m_c.text->setFocus();
}

void NameSearch::cancelClicked()
{
    m_c.frame->setVisible(false);
    m_c.mainList->setVisible(true);
    m_c.results->setVisible(false);
}

void NameSearch::searchClicked()
{
    // The frame closes before the empty check, so a refused search hides it too.
    m_c.frame->setVisible(false);
    const QString text = m_c.text->text();
    if (text.isEmpty()) {
        m_dialogs.message(kEmptyMessage);
        m_c.results->setVisible(false);
        m_c.mainList->setVisible(true);
        return;
    }
    m_c.results->setVisible(true);
    m_c.mainList->setVisible(false);
    auto *model = static_cast<EntryListModel *>(m_c.results->model());
    // The list end is read through the pointer now, so records added since construction are
    // searched as well.
    model->setEntries(SearchNames(*m_source.cat, *m_source.names, m_source.first, *m_source.last, text,
                                  m_source.itemData));
    // No result is selected, so the placeholder prompt shows; the text box is cleared for the next
    // search.
    m_c.results->setCurrentIndex(-1);
    m_c.results->setPlaceholderText(kResultsPrompt);
    m_c.text->clear();
    m_c.toggle->setText(kListAllCaption);
}
