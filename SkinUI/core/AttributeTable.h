// A class's skin attributes, declared as one table of {name, setter}. The
// class's SetAttribute applies a name from its own table and hands every
// name the table does not know to its base class, so a class lists only
// the attributes it adds:
//
//   void CTileLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
//   {
//       static constexpr auto kAttributes = MakeAttributeTable<CTileLayoutUI>({
//           {L"itemsize", attribute::Size<&CTileLayoutUI::SetItemSize>},
//           {L"columns", attribute::Int<&CTileLayoutUI::SetColumns>},
//       });
//       if (!kAttributes.Apply(*this, pstrName, pstrValue))
//           CContainerUI::SetAttribute(pstrName, pstrValue);
//   }
//
// A setter reads the value text in one of the formats of AttributeValue.h
// and calls the object's own setter, through the virtual table where the
// setter is virtual, so a derived class's override is used. The adapters
// below cover the common formats; a setter that does more is a lambda
// taking (T&, LPCWSTR). Names compare case-sensitively; a name written
// twice in one table stops the build.
#pragma once

#include "SkinUI/core/AttributeNames.h"
#include "SkinUI/core/AttributeValue.h"

#include <windows.h>

#include <cstddef>
#include <type_traits>

namespace SkinUI {

// Applies a value text to an object of class T.
template <class T>
using AttributeSetter = void (*)(T& object, LPCWSTR pstrValue);

// One row of a class's table: an attribute name and its setter.
template <class T>
using TAttribute = TAttributeName<AttributeSetter<T>>;

template <class T, size_t N>
class CAttributeTable {
public:
    constexpr explicit CAttributeTable(const TAttribute<T> (&attributes)[N]) : m_names(attributes) {}

    // Runs the setter of the name and answers true, or answers false when
    // the table does not know the name (a null name included). A null
    // value is read as the empty text.
    bool Apply(T& object, LPCWSTR pstrName, LPCWSTR pstrValue) const
    {
        AttributeSetter<T> setter = nullptr;
        if (!pstrName || !m_names.Find(pstrName, setter))
            return false;
        setter(object, pstrValue ? pstrValue : L"");
        return true;
    }

private:
    CAttributeNames<AttributeSetter<T>, N> m_names;
};

// The table of class T; the number of rows is counted from the list.
template <class T, size_t N>
constexpr CAttributeTable<T, N> MakeAttributeTable(const TAttribute<T> (&attributes)[N])
{
    return CAttributeTable<T, N>(attributes);
}

// Setters for the common value formats. Each is named with the object's
// setter, such as attribute::Int<&CControlUI::SetFixedWidth>, or with a
// field of a plain record, such as attribute::Int<&TFontElement::size>;
// the table's class may be a class derived from the one that declares the
// setter.
namespace attribute {

namespace detail {

template <auto Setter, class T, class Value>
void Store(T& object, const Value& value)
{
    if constexpr (std::is_member_function_pointer_v<decltype(Setter)>)
        (object.*Setter)(value);
    else
        object.*Setter = value;
}

} // namespace detail

// A decimal integer.
template <auto Setter, class T>
void Int(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, ParseAttributeInt(pstrValue));
}

// True only for the exact text "true".
template <auto Setter, class T>
void Bool(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, ParseAttributeBool(pstrValue));
}

// An optional '#' and hexadecimal digits, 0xAARRGGBB.
template <auto Setter, class T>
void Color(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, ParseAttributeColor(pstrValue));
}

// A colour that may have blanks before it.
template <auto Setter, class T>
void ColorAfterBlanks(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, ParseAttributeColor(pstrValue, true));
}

// l,t,r,b as a RECT.
template <auto Setter, class T>
void Rect(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, ParseAttributeRect(pstrValue));
}

// cx,cy as a SIZE.
template <auto Setter, class T>
void Size(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, ParseAttributeSize(pstrValue));
}

// cx,cy as two arguments.
template <auto Setter, class T>
void Pair(T& object, LPCWSTR pstrValue)
{
    const SIZE sz = ParseAttributeSize(pstrValue);
    (object.*Setter)(sz.cx, sz.cy);
}

// The text as it is. A field keeps the pointer, so the text must live as
// long as the record.
template <auto Setter, class T>
void Text(T& object, LPCWSTR pstrValue)
{
    detail::Store<Setter>(object, pstrValue);
}

} // namespace attribute

} // namespace SkinUI
