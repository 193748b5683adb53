#pragma once
// A list of entries (text and list position) for a drop-down:
// a list of thousands of entries is replaced in one go, with one reset.
#include "catalogue/entree_lists.h"

#include <QAbstractListModel>

class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(EntryList entries)
    {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    void clear() { setEntries({}); }
    const EntryList &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_entries.size()))
            return {};
        const ListEntry &e = m_entries[size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return e.text;
        if (role == Qt::UserRole)
            return int(e.pos);
        return {};
    }

private:
    EntryList m_entries;
};
