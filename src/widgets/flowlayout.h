#pragma once

#include <QLayout>
#include <QList>

// Lays its items out either one below the other, each as wide as the layout (a column, as a
// QVBoxLayout does), or flowing: in rows from left to right, each item at its preferred width, a
// new row where the next one would not fit. A separator shows as a row of its own in the column and
// is hidden in the flow, where it starts a new row instead.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addLayout(QLayout* layout);
    void addSeparator(QWidget* separator);
    void setFlowing(bool flowing);
    bool isFlowing() const { return m_flowing; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry
    {
        QLayoutItem* item;
        bool separator;
    };

    // Places the items in rect (when apply) and returns the height they take.
    int arrange(const QRect& rect, bool apply) const;
    int spacingOrDefault() const;

    QList<Entry> m_entries;
    bool m_flowing = false;
};
