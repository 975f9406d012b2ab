#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTabWidget>

#include <functional>
#include <utility>

// An object that no user sees before it is needed, made on first use rather than with its owner:
// get() (or ->) makes it with the function given at construction, once; built() says whether that
// has happened. Ownership stays with whoever the function gives it to (a QObject parent, usually).
template <typename T> class Deferred
{
public:
    explicit Deferred(std::function<T*()> make)
        : m_make(std::move(make))
    {
    }
    ~Deferred() { QObject::disconnect(m_trigger); }
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;

    T* get()
    {
        if (!m_object) {
            QObject::disconnect(m_trigger);
            m_object = m_make();
        }
        return m_object;
    }
    T* operator->() { return get(); }
    // The object if it has been made, else nullptr; makes nothing.
    T* built() const { return m_object; }

    // The contents of a tab: made when the tab at index of tabs first becomes the current one (at
    // once if it is), or earlier by get().
    void makeWhenCurrent(QTabWidget* tabs, int index)
    {
        if (tabs->currentIndex() == index) {
            get();
            return;
        }
        m_trigger = QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, index](int current) {
            if (current == index)
                get();
        });
    }

private:
    std::function<T*()> m_make;
    T* m_object = nullptr;
    // Disconnected with the object made or this gone: the tab widget may outlive its owner's members.
    QMetaObject::Connection m_trigger;
};
