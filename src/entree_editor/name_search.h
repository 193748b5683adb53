#pragma once
// The editors' name search: the user types a piece of a name, the result
// list replaces the main list and holds every record whose name contains
// it (ignoring case, in list order); "List all" or Cancel bring the main
// list back. The entree editor searches the entrees (item data: list
// position), the ingredient editor the ingredients (item data: record ID).
#include "catalogue/entree_lists.h"

#include <QObject>
#include <QString>

class Dialogs;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// What a result entry carries as item data.
enum class SearchItemData { Position, RecordID };

// The records at list positions first..last whose name (names[gAlphaID(p)])
// contains text, ignoring case; each once, in list order. An empty text
// matches nothing. "*" is an ordinary character.
EntryList SearchNames(const Catalogue &cat, const Catalogue::PerRecord<QString> &names, int first, int last,
                      const QString &text, SearchItemData itemData);

// Where a search looks: the catalogue's names over a position range whose
// end is read at each search (the lists grow while the editor is open).
struct NameSearchSource {
    const Catalogue *cat = nullptr;
    const Catalogue::PerRecord<QString> *names = nullptr; // e.g. &cat.gName
    int first = 0;                                        // first list position
    const int16_t *last = nullptr;                        // e.g. &cat.gLastEntreePos
    SearchItemData itemData = SearchItemData::Position;
};

// The controls a search drives, created by the window:
// entree editor: cmdSearching(2), fraSearchOn, txtSearching, cmdSearchOn(0/1), cboEntree, cboSearch;
// ingredient editor: cmdSearch, fraSearch, txtSearch, cmdSearchOn(0/1), cboEntree, cboSearch.
struct NameSearchControls {
    QPushButton *toggle = nullptr;  // "Search" / "List all"
    QWidget *frame = nullptr;       // the search frame (a QGroupBox gets the frame caption)
    QLineEdit *text = nullptr;      // the search text
    QPushButton *cancel = nullptr;  // "Cancel"
    QPushButton *search = nullptr;  // "Search"
    QComboBox *mainList = nullptr;  // every record
    QComboBox *results = nullptr;   // the search results
};

class NameSearch : public QObject {
    Q_OBJECT
public:
    static const QString kFrameCaption;  // "Type in your search criteria.  Wildcards (*) are NOT permitted"
    static const QString kEmptyMessage;  // "You have to enter text to search.  Search cancelled."
    static const QString kResultsPrompt; // "Search Results"
    static const QString kSearchCaption, kListAllCaption; // "Search", "List all"

    // Connects the three buttons and sets their captions and the frame's;
    // the frame and the result list start hidden. Picking a result is the
    // window's own handler (it saves first), on results' activated signal.
    NameSearch(const NameSearchControls &controls, const NameSearchSource &source, Dialogs &dialogs,
               QObject *parent = nullptr);

    // The toggle button: "List all" brings the main list back; otherwise
    // the search frame opens with the focus in its text box.
    void toggleClicked();
    // Cancel: the frame closes and the main list comes back.
    void cancelClicked();
    // Search (the button, or Enter in the text): the frame closes; an empty
    // text is refused with a message, otherwise the result list shows the
    // matches.
    void searchClicked();
    // The main list shown, the result list hidden, the toggle "Search"
    // (showing a record does this).
    void showMainList();

private:
    NameSearchControls m_c;
    NameSearchSource m_source;
    Dialogs &m_dialogs;
};
