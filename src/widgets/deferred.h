#pragma once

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

    T* get()
    {
        if (!m_object)
            m_object = m_make();
        return m_object;
    }
    T* operator->() { return get(); }
    // The object if it has been made, else nullptr; makes nothing.
    T* built() const { return m_object; }

private:
    std::function<T*()> m_make;
    T* m_object = nullptr;
};
