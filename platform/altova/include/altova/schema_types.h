// Value classes of the data-binding kit: a value with a null flag and an empty
// flag, a text form, a parse from a C string, and conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "altova/exception.h"

namespace altova {

class CBaseObject {
public:
    virtual ~CBaseObject();
};

// Numeric face of a value (numbers, and strings read as numbers). Values are
// never destroyed through it.
class CSchemaTypeNumber {
public:
    enum ENumericType { k_none = 0, k_Int = 5, k_Int64 = 7, k_Double = 10, k_Decimal = 11 };
    virtual int NumericType() const = 0;
    virtual int32_t ToLong() const = 0;
    virtual int64_t ToInt64() const = 0;
    virtual float ToFloat() const = 0;
    virtual double ToDouble() const = 0;

protected:
    ~CSchemaTypeNumber() = default;
};

// The parts of a calendar value; which ones are used depends on the kind.
struct CalendarParts {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
    bool hasTimezone = false;
    int timezoneMinutes = 0;  // offset from UTC; 0 with hasTimezone is "Z"
};

// Calendar face of a value (calendar values, and strings read as dates).
// Values are never destroyed through it.
class CSchemaTypeCalendar {
public:
    // The kinds, by the kit's type codes.
    enum ECalendarType {
        k_none = 0,
        k_Duration = 12,
        k_Time = 13,
        k_Day = 14,
        k_Month = 15,
        k_MonthDay = 16,
        k_Year = 17,
        k_YearMonth = 18,
        k_Date = 19,
        k_DateTime = 20,
    };

    // The nine calendar values a value converts to: a signed duration, and
    // eight kinds that hold the parts they name (the other parts keep their
    // defaults) with a time zone. The eight are also the template arguments
    // of CSchemaCalendar.
    struct CDuration {
        static constexpr int kKind = k_Duration;
        bool negative = false;
        int years = 0;
        int months = 0;
        int days = 0;
        int hours = 0;
        int minutes = 0;
        double seconds = 0.0;
    };
    struct CTime : CalendarParts { static constexpr int kKind = k_Time; };
    struct CDay : CalendarParts { static constexpr int kKind = k_Day; };
    struct CMonth : CalendarParts { static constexpr int kKind = k_Month; };
    struct CMonthDay : CalendarParts { static constexpr int kKind = k_MonthDay; };
    struct CYear : CalendarParts { static constexpr int kKind = k_Year; };
    struct CYearMonth : CalendarParts { static constexpr int kKind = k_YearMonth; };
    struct CDate : CalendarParts { static constexpr int kKind = k_Date; };
    struct CDateTime : CalendarParts { static constexpr int kKind = k_DateTime; };

    // The text form.
    virtual operator std::string() const = 0;
    // The value as each kind. A calendar value gives the kinds whose parts it
    // holds (a date also gives the date-time of its midnight) and throws
    // "Types incompatible!" for the others; a string reads its text as the
    // kind and throws "Format error" when it is not one.
    virtual operator CDuration() const = 0;
    virtual operator CTime() const = 0;
    virtual operator CDay() const = 0;
    virtual operator CMonth() const = 0;
    virtual operator CMonthDay() const = 0;
    virtual operator CYear() const = 0;
    virtual operator CYearMonth() const = 0;
    virtual operator CDate() const = 0;
    virtual operator CDateTime() const = 0;
    virtual int CalendarType() const = 0;

    // Reads text of the given kind, then an optional zone (Z or +hh:mm /
    // -hh:mm), blanks around it allowed: [-]YYYY[-MM[-DD]] for the year
    // kinds, then Thh:mm:ss[.f] for a date-time; hh:mm:ss[.f] for a time;
    // ---DD, --MM and --MM-DD for a day, a month and a month-day. False when
    // the text does not match.
    static bool ParseDateTime(const std::string& text, int kind, CalendarParts& parts);
    // Reads [-]PnYnMnDTnHnMnS (any of the parts, at least one, a fraction on
    // the seconds only), blanks around it allowed; false when it is no duration.
    static bool ParseDuration(const std::string& text, CDuration& duration);
    // The text of the parts for the given kind, with the zone suffix.
    static std::string Format(const CalendarParts& parts, int kind);
    // The zone suffix: nothing without a zone, "Z" for UTC, else +hh:mm or -hh:mm.
    static std::string WriteTZ(const CalendarParts& parts);

protected:
    ~CSchemaTypeCalendar() = default;
};

// Base of every value: the null flag (no value) and the empty flag.
class CSchemaType : public CBaseObject {
public:
    CSchemaType() = default;
    ~CSchemaType() override;

    bool IsNull() const { return m_isNull; }
    bool IsEmpty() const { return m_isEmpty; }
    bool IsNullOrEmpty() const { return m_isNull || m_isEmpty; }

    virtual bool ToBool() const;
    // The text form; empty for a null or empty value.
    virtual operator std::string() const = 0;
    // Clears the value and marks it empty.
    virtual void Empty();
    // Reads a value from text. Here, the start of every parse: a null pointer
    // gives a null value, "" an empty one (a string keeps "" as a text of
    // length zero instead), and the answer says whether there is anything
    // left to read; each value class reads the rest and answers the same.
    virtual bool Parse(const char* text);
    // Takes the value of another; what converts is each class's rule.
    virtual void Assign(const CSchemaType& other) = 0;
    // The value's numeric and calendar faces; null for a value without one.
    virtual const CSchemaTypeNumber* GetNumberInterface() const;
    virtual const CSchemaTypeCalendar* GetCalendarInterface() const;

protected:
    void SetFlags(bool isNull, bool isEmpty) {
        m_isNull = isNull;
        m_isEmpty = isEmpty;
    }
    void CopyFlags(const CSchemaType& other) { SetFlags(other.m_isNull, other.m_isEmpty); }

private:
    bool m_isNull = true;
    bool m_isEmpty = false;
};

// Helpers shared by the value classes; all of them ignore the process locale.
namespace number {
int64_t ParseInteger(const char* text, int64_t min, int64_t max);  // "Values are not convertable"
// A text converted to an integer: "Values are not convertable" when it is no
// integer, "Out of range!" when it is one outside [min, max].
int64_t ConvertInteger(const char* text, int64_t min, int64_t max);
// Blanks, a sign, digits, then "." or "," and digits; the first other
// character ends the number (no exponent), a text without digits gives 0.
// Never throws: digits beyond a double's range give the largest double of
// their sign, digits too close to zero for any double the zero of their sign.
double ParseDecimal(const char* text);
// A text converted to a double: the decimal form, an exponent, INF, -INF or
// NaN; "Out of range!" for a number beyond a double's range.
double ConvertDouble(const char* text);
std::string FormatInteger(int64_t value);
// The number forms below refuse an infinity and a NaN with "Out of range!":
// no number text reads back as one.
std::string FormatDecimal(double value);               // up to 15 significant digits, zeros dropped, "-0" kept
// Fixed notation with exactly that many fraction digits, the nearest such
// number: what printf's "%.*f" writes in the C locale.
std::string FormatFixed(double value, int fractionDigits);
std::string FormatByCode(double value, int code);
int32_t ToLong(double value);    // "Out of range!"
int64_t ToInt64(double value);   // "Out of range!"
float ToFloat(double value);     // "Out of range!"
}  // namespace number

// A text; read as a number or a calendar value on demand. Its virtual
// operations: those of CSchemaType, then the numeric face's, then the
// calendar face's kind and conversions.
class CSchemaString : public CSchemaType, public CSchemaTypeNumber, public CSchemaTypeCalendar {
public:
    CSchemaString() = default;
    CSchemaString(const char* text) { Parse(text); }
    // Takes the text unchanged (embedded NULs included); "" gives an empty value.
    CSchemaString(const std::string& text);
    CSchemaString(const CSchemaType& other) { Assign(other); }
    CSchemaString(const CSchemaString&) = default;
    CSchemaString& operator=(const CSchemaString&) = default;
    ~CSchemaString() override;

    bool ToBool() const override;
    operator std::string() const override;
    void Empty() override;
    bool Parse(const char* text) override;  // "" gives a text of length zero, neither null nor empty
    void Assign(const CSchemaType& other) override;
    const CSchemaTypeNumber* GetNumberInterface() const override;
    const CSchemaTypeCalendar* GetCalendarInterface() const override;
    int NumericType() const override;
    int32_t ToLong() const override;
    int64_t ToInt64() const override;
    float ToFloat() const override;
    double ToDouble() const override;
    int CalendarType() const override;
    operator CDuration() const override;
    operator CTime() const override;
    operator CDay() const override;
    operator CMonth() const override;
    operator CMonthDay() const override;
    operator CYear() const override;
    operator CYearMonth() const override;
    operator CDate() const override;
    operator CDateTime() const override;

    const std::string& GetValue() const { return m_value; }

protected:
    std::string m_value;
};

class CSchemaBoolean : public CSchemaType {
public:
    CSchemaBoolean() = default;
    CSchemaBoolean(bool value) : m_value(value) { SetFlags(false, false); }
    CSchemaBoolean(const char* text) { Parse(text); }
    CSchemaBoolean(const CSchemaBoolean&) = default;
    CSchemaBoolean& operator=(const CSchemaBoolean&) = default;
    ~CSchemaBoolean() override;

    bool ToBool() const override { return !IsNullOrEmpty() && m_value; }
    operator bool() const { return ToBool(); }
    operator std::string() const override;
    bool Parse(const char* text) override;  // true/false/1/0, else "Values are not convertable"
    void Assign(const CSchemaType& other) override;

private:
    bool m_value = false;
};

// Number values; Code is the kit's type code (5, 7, 10, 11). The text form
// of a double (10, 11) holding an infinity or a NaN throws "Out of range!":
// such a value is refused wherever it would be written, before anything
// changes.
template <class T, class T2, int Code>
class CSchemaNumber : public CSchemaType, public CSchemaTypeNumber {
public:
    using basetype = T;
    CSchemaNumber() = default;
    CSchemaNumber(T value) : m_value(value) { SetFlags(false, false); }
    CSchemaNumber(const char* text) { Parse(text); }
    CSchemaNumber(const CSchemaNumber&) = default;
    CSchemaNumber& operator=(const CSchemaNumber&) = default;
    ~CSchemaNumber() override = default;

    operator T() const { return m_value; }
    T GetValue() const { return m_value; }

    bool ToBool() const override { return !IsNullOrEmpty() && m_value != T(); }
    operator std::string() const override {
        if (IsNullOrEmpty()) {
            return std::string();
        }
        if constexpr (Code == k_Int || Code == k_Int64) {
            return number::FormatInteger(m_value);
        } else {
            return number::FormatByCode(m_value, Code);
        }
    }
    void Empty() override {
        m_value = T();
        CSchemaType::Empty();
    }
    bool Parse(const char* text) override {
        m_value = T();
        if (!CSchemaType::Parse(text)) {
            return false;
        }
        if constexpr (Code == k_Int) {
            m_value = static_cast<T>(number::ParseInteger(text, INT32_MIN, INT32_MAX));
        } else if constexpr (Code == k_Int64) {
            m_value = static_cast<T>(number::ParseInteger(text, INT64_MIN, INT64_MAX));
        } else {
            m_value = static_cast<T>(number::ParseDecimal(text));
        }
        return true;
    }
    // From a number (converted) or a string (parsed); anything else throws.
    void Assign(const CSchemaType& other) override {
        const CSchemaTypeNumber* source = other.GetNumberInterface();
        if (source == nullptr) {
            throw CAltovaException(0, "");
        }
        if (source->NumericType() == k_none) {  // a string: read its text
            Parse(static_cast<std::string>(other).c_str());
            if (other.IsNull()) {
                SetFlags(true, false);
            }
            return;
        }
        if (other.IsNullOrEmpty()) {
            m_value = T();
            CopyFlags(other);
            return;
        }
        if constexpr (Code == k_Int) {
            m_value = static_cast<T>(source->ToLong());
        } else if constexpr (Code == k_Int64) {
            m_value = static_cast<T>(source->ToInt64());
        } else {
            m_value = static_cast<T>(source->ToDouble());
        }
        SetFlags(false, false);
    }
    const CSchemaTypeNumber* GetNumberInterface() const override { return this; }
    int NumericType() const override { return Code; }
    int32_t ToLong() const override { return number::ToLong(static_cast<double>(m_value)); }
    int64_t ToInt64() const override {
        if constexpr (Code == k_Int || Code == k_Int64) {
            return static_cast<int64_t>(m_value);
        } else {
            return number::ToInt64(m_value);
        }
    }
    float ToFloat() const override { return number::ToFloat(static_cast<double>(m_value)); }
    double ToDouble() const override { return static_cast<double>(m_value); }

protected:
    T m_value = T();
};

using CSchemaInt = CSchemaNumber<int32_t, int32_t, 5>;
using CSchemaLong = CSchemaNumber<int64_t, int64_t, 7>;
using CSchemaDouble = CSchemaNumber<double, double, 10>;
using CSchemaDecimal = CSchemaNumber<double, double, 11>;

// Calendar values over one kind of CSchemaTypeCalendar. The calendar face
// comes first: the virtual operations are the text form, the conversions and
// the kind, then the value's own ToBool, Empty, Parse and Assign, and last the
// destructor.
class CCalendarValue : public CSchemaTypeCalendar, public CSchemaType {
public:
    explicit CCalendarValue(int kind) : m_kind(kind) {}
    CCalendarValue(int kind, const CalendarParts& parts) : m_kind(kind), m_parts(parts) {
        SetFlags(false, false);
    }

    operator std::string() const override;
    operator CDuration() const override;
    operator CTime() const override;
    operator CDay() const override;
    operator CMonth() const override;
    operator CMonthDay() const override;
    operator CYear() const override;
    operator CYearMonth() const override;
    operator CDate() const override;
    operator CDateTime() const override;
    int CalendarType() const override;
    bool ToBool() const override;  // true for a value that holds a point in time
    void Empty() override;
    bool Parse(const char* text) override;  // "Format error" for text of another form
    // From a calendar value that converts to this kind, or a string that
    // reads as one; else "Types incompatible!".
    void Assign(const CSchemaType& other) override;
    ~CCalendarValue() override;

    const CalendarParts& GetParts() const { return m_parts; }

protected:
    CCalendarValue(const CCalendarValue&) = default;
    CCalendarValue& operator=(const CCalendarValue&) = default;

private:
    template <class Kind>
    Kind As() const;

    int m_kind;
    CalendarParts m_parts;
};

template <class Kind, int Code>
class CSchemaCalendar : public CCalendarValue {
    static_assert(std::is_base_of_v<CalendarParts, Kind>, "a calendar value is a point in time, not a duration");

public:
    CSchemaCalendar() : CCalendarValue(Kind::kKind) {}
    CSchemaCalendar(const char* text) : CCalendarValue(Kind::kKind) { Parse(text); }
    explicit CSchemaCalendar(const CalendarParts& parts) : CCalendarValue(Kind::kKind, parts) {}
    CSchemaCalendar(const CSchemaCalendar&) = default;
    CSchemaCalendar& operator=(const CSchemaCalendar&) = default;
    ~CSchemaCalendar() override = default;
};

using CSchemaYear = CSchemaCalendar<CSchemaTypeCalendar::CYear, 17>;
using CSchemaYearMonth = CSchemaCalendar<CSchemaTypeCalendar::CYearMonth, 18>;
using CSchemaDate = CSchemaCalendar<CSchemaTypeCalendar::CDate, 19>;
using CSchemaDateTime = CSchemaCalendar<CSchemaTypeCalendar::CDateTime, 20>;

// Binary data: the bytes a binary value holds, whatever text writes them.
class CSchemaBinaryBase : public CSchemaType {
public:
    ~CSchemaBinaryBase() override;
    // Takes a copy of the `size` bytes at `data` (none when data is null).
    void SetData(const void* data, std::size_t size);
    const std::string& GetBytes() const { return m_bytes; }

protected:
    std::string m_bytes;
};

// Binary data written in base 64.
class CSchemaBase64Binary : public CSchemaBinaryBase {
public:
    CSchemaBase64Binary() = default;
    CSchemaBase64Binary(const char* text) { Parse(text); }
    CSchemaBase64Binary(const CSchemaBase64Binary&) = default;
    CSchemaBase64Binary& operator=(const CSchemaBase64Binary&) = default;
    ~CSchemaBase64Binary() override;

    operator std::string() const override;
    void Empty() override;
    bool Parse(const char* text) override;  // "Format error" for text that is not base 64
    void Assign(const CSchemaType& other) override;
};

}  // namespace altova
