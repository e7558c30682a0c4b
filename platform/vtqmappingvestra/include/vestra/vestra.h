// The study-exchange (VESTRA) binding: typed element classes over the data
// binding kit. Every member is a child element, except the `code` attribute
// of `lettre`. Reading an absent member (or an index past the last
// occurrence), or a value its text cannot give (a number that is not one, a
// base 64 text that is not one), throws altova::CXmlException with a message
// that names the member and the element that holds it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "altova/doc.h"
#include "altova/exception.h"
#include "altova/frame.h"
#include "altova/node.h"
#include "altova/schema_types.h"

namespace vestra {

// While on, an enumeration built from a text outside its list throws
// altova::CXmlException "Validation error". Off by default.
class CValidator {
 public:
  // Returns a reference, so callers switch the shared state and not a copy of it.
  static CValidator& GetInstance();
  bool GetState() const { return state_; }
  // The check belongs to the building of an enumeration, so switching it on does not look again at
  // values built earlier.
  void SetState(bool state) { state_ = state; }

 private:
  bool state_ = false;
};

// Adds nothing to the kit's document; it only gives the binding a document type of its own.
class CvestraDoc : public altova::CDoc {};

// Base of the element classes.
class CvestraNode : public altova::CNode {
 public:
  CvestraNode() = default;
  // Explicit, so a bare DOM pointer never turns into an element object by accident.
  explicit CvestraNode(xercesc::DOMNode* node) : altova::CNode(node) {}
  // Both hooks do nothing, and no element class in this header overrides them.
  virtual void AdjustPrefix() {}
  virtual void SetXsiType() {}
};

// One enumeration: its texts by index, ended by a null.
class CSchemaEnumeration : public altova::CSchemaString {
 public:
  CSchemaEnumeration(const char* const* values, const char* text);
  // Goes the opposite way from GetEnumerationValue: from an index in the list to its text.
  CSchemaEnumeration(const char* const* values, int index);
  // The index of the value in the list, -1 when it is not there.
  int GetEnumerationValue() const;

 private:
  // Points at the table itself, without copying it, so the table has to outlive the object; the
  // classes below pass static arrays.
  const char* const* values_;
};

// kValues is only declared here, so each class needs its table defined in one source file, ended
// by a null. Texts convert implicitly, which lets a caller hand a plain text to an Add method; the
// index constructor is explicit, so a number is not taken for an index unnoticed.
#define VESTRA_ENUMERATION(Class)                                             \
  class Class : public CSchemaEnumeration {                                   \
   public:                                                                    \
    static const char* const kValues[];                                       \
    Class() : CSchemaEnumeration(kValues, static_cast<const char*>(nullptr)) {} \
    Class(const char* text) : CSchemaEnumeration(kValues, text) {}            \
    Class(const std::string& text) : CSchemaEnumeration(kValues, text.c_str()) {} \
    explicit Class(int index) : CSchemaEnumeration(kValues, index) {}         \
  };

// The macro is undefined right after this group, so a new enumeration has to be added within it.
VESTRA_ENUMERATION(CdeclarationType_code)
VESTRA_ENUMERATION(CannexeType_code)
VESTRA_ENUMERATION(CcessionType_code)
VESTRA_ENUMERATION(CrevenuType_code)
VESTRA_ENUMERATION(CsimulateurType_Code)
#undef VESTRA_ENUMERATION

// Numbers read strictly: the whole text, blanks around it aside, must be a
// number of the type, in its range; anything else, the empty text included,
// throws altova::CXmlException "Values are not convertable".
void VerifieEntier(const char* text, int64_t min, int64_t max);
void VerifieDecimal(const char* text);  // decimal form, exponent, INF, -INF, NaN
// A double as its text carries it: the decimal form, with an exponent or
// not, INF, -INF or NaN; "Out of range!" for a number beyond a double's range.
double LitDouble(const char* text);
// The shortest decimal text, without exponent, that reads back as the same
// double; "Out of range!" for an infinity or a NaN.
std::string TexteDouble(double value);

// Doubles travel whole: the binding writes every digit a double needs to come
// back as itself (the kit's own double keeps two decimals).
template <class T, class T2, int Code>
class CNombre : public altova::CSchemaNumber<T, T2, Code> {
  using Base = altova::CSchemaNumber<T, T2, Code>;

 public:
  CNombre() = default;
  CNombre(T value) : Base(value) {}
  // Within a constructor the virtual call resolves to this class's own Parse, so the strict check
  // applies here too. A text that is no number leaves by an exception, which is why the result is
  // not looked at.
  CNombre(const char* text) { Parse(text); }
  // Works in steps: the strict check throws before the base has changed anything, then the base
  // parses and sets its null or empty state, and last a floating-point value is replaced by the
  // full-precision reading. A null text skips the check and goes straight to the base.
  bool Parse(const char* text) override {
    if (text != nullptr) {
      if constexpr (std::is_integral_v<T>) {
        // The bounds come from T: a CSchemaShort takes -32768 to 32767, so "40000" throws instead
        // of wrapping round to -25536.
        VerifieEntier(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
      } else {
        VerifieDecimal(text);
      }
    }
    const bool lu = Base::Parse(text);
    if constexpr (std::is_floating_point_v<T>) {
      // Replaces the number the base has just read from the same text. The test on IsNullOrEmpty
      // also keeps a null text away from LitDouble. m_value needs this-> because the base depends
      // on the template parameters.
      if (lu && !this->IsNullOrEmpty()) this->m_value = static_cast<T>(LitDouble(text));
    }
    return lu;
  }
  operator std::string() const override {
    if constexpr (std::is_floating_point_v<T>) {
      // A number without a value becomes an empty text, not "0". With a value, 0.125 keeps all
      // three decimals. An infinity or a NaN can be parsed, but converting it to text throws in
      // TexteDouble.
      return this->IsNullOrEmpty() ? std::string() : TexteDouble(static_cast<double>(this->m_value));
    } else {
      return Base::operator std::string();
    }
  }
};

using CSchemaInt64 = CNombre<int64_t, int64_t, 7>;
using CSchemaShort = CNombre<int16_t, int32_t, 3>;
using CSchemaDouble = CNombre<double, double, 10>;

// Reading one member: what the element classes' getters do. An absent member
// or an unreadable value throws altova::CXmlException naming the member.
[[noreturn]] void MembreAbsent(const altova::CNode& parent, const char* name, int index);
// Being noreturn, this and MembreAbsent can end a catch block in the templates below without a
// value to return. The text is passed along with the cause so that the message can be built from
// both.
[[noreturn]] void MembreIllisible(const altova::CNode& parent, const char* name, const std::string& text,
                                  const altova::CAltovaException& cause);

// A value is a text alone: an element inside it (`30<b>x</b>000`) throws
// altova::CXmlException naming both.
void VerifieTexteSeul(const xercesc::DOMNode* node);

// Reads in three stages, each with its own failure: the node is not found (MembreAbsent), the node
// holds an element (VerifieTexteSeul), or the text does not convert (MembreIllisible). The kind
// says whether the member is a child element or an attribute; the index counts from 0.
template <class Value>
Value LitValeur(const altova::CNode& parent, int kind, const char* name, int index = 0) {
  xercesc::DOMNode* node = nullptr;
  try {
    node = parent.InternalGetAt(kind, std::string(), name, index);
  } catch (const altova::CAltovaException&) {
    MembreAbsent(parent, name, index);
  }
  // Stands outside both try blocks, so its exception, which already names the two elements, goes
  // out unchanged.
  VerifieTexteSeul(node);
  const std::string text = altova::CNode::GetNodeTextValue(node);
  try {
    // The constructor of Value does the checking. A CNombre throws on a text that is no number,
    // while an enumeration accepts a text outside its list as long as CValidator is off.
    return Value(text.c_str());
  } catch (const altova::CAltovaException& cause) {
    MembreIllisible(parent, name, text, cause);
  }
}

// Only finds the element. Nothing below it is looked at here, so a missing or unreadable value
// further down shows when its own getter is called.
template <class Node>
Node LitNoeud(const altova::CNode& parent, const char* name, int index = 0) {
  try {
    return altova::frame::GetNode<Node>(parent, name, index);
  } catch (const altova::CAltovaException&) {
    MembreAbsent(parent, name, index);
  }
}

// A member that is an element of class Type.
#define VESTRA_NODE(Type, name)                                                                       \
  void Add##name(Type& child) { altova::frame::AddNode(*this, #name, child); }                        \
  Type Get##name() const { return LitNoeud<Type>(*this, #name, 0); }                                  \
  Type Get##name##At(int index) const { return LitNoeud<Type>(*this, #name, index); }                 \
  int Get##name##Count() const { return altova::frame::Count(*this, altova::CNode::Element, #name); } \
  bool Has##name() const { return altova::frame::Has(*this, altova::CNode::Element, #name); }

// A member that is a simple value of class Value, held in a child element.
#define VESTRA_VALUE(Value, name)                                                                           \
  void Add##name(const Value& value) { altova::frame::AddValue(*this, altova::CNode::Element, #name, value); } \
  Value Get##name() const { return LitValeur<Value>(*this, altova::CNode::Element, #name, 0); }              \
  Value Get##name##At(int index) const { return LitValeur<Value>(*this, altova::CNode::Element, #name, index); } \
  int Get##name##Count() const { return altova::frame::Count(*this, altova::CNode::Element, #name); }       \
  bool Has##name() const { return altova::frame::Has(*this, altova::CNode::Element, #name); }

// Gives a class its default constructor and the one LitNoeud needs to wrap a found node. Base has
// to take a DOMNode* as well. It is expanded after public:, since it sets no access of its own.
#define VESTRA_CLASS(Class, Base)                              \
  Class() = default;                                           \
  explicit Class(xercesc::DOMNode* node) : Base(node) {}

// An element whose content is a text: built from the text, converts back.
class CTextNode : public CvestraNode {
 public:
  CTextNode() = default;
  explicit CTextNode(xercesc::DOMNode* node) : CvestraNode(node) {}
  // Writes the text into the new element at once, so the object can go to an Add method already
  // filled.
  explicit CTextNode(const std::string& text) { InternalSetElementValue(text); }
  operator std::string() const {
    // This conversion does not pass through LitValeur, so it makes the same check itself;
    // otherwise a text with an element inside could be taken for a plain value.
    VerifieTexteSeul(GetDOMNode());
    return InternalGetElementValue();
  }
};

// Constructors are not inherited, so the macro repeats the one that takes a text. The classes add
// nothing else, but being distinct types they keep a CdateDebutType from being passed where a
// CpersonneType is expected.
#define VESTRA_TEXT_CLASS(Class)                                      \
  class Class : public CTextNode {                                    \
   public:                                                            \
    VESTRA_CLASS(Class, CTextNode)                                    \
    explicit Class(const std::string& text) : CTextNode(text) {}      \
  };

// A letter: its value is the text, its name the attribute `code`.
class ClettreType : public CTextNode {
 public:
  VESTRA_CLASS(ClettreType, CTextNode)
  explicit ClettreType(const std::string& text) : CTextNode(text) {}
  // The value of the letter itself is not set here; it comes from the text constructor.
  void Addcode(const altova::CSchemaString& value) {
    altova::frame::AddValue(*this, altova::CNode::Attribute, "code", value);
  }
  // XML allows an attribute once per element, so there is no index and no count as there is for
  // child elements. A letter without the attribute throws, so ask Hascode first when it may be
  // missing.
  altova::CSchemaString Getcode() const {
    return LitValeur<altova::CSchemaString>(*this, altova::CNode::Attribute, "code", 0);
  }
  bool Hascode() const { return altova::frame::Has(*this, altova::CNode::Attribute, "code"); }
};

VESTRA_TEXT_CLASS(Cdeclaration_idType)
VESTRA_TEXT_CLASS(CpersonneType)
VESTRA_TEXT_CLASS(CdateDebutType)
VESTRA_TEXT_CLASS(CdateFinType)

// An element holding a sequence of `lettre`.
class Clistelettre_type : public CvestraNode {
 public:
  // Letters are reached by position, from 0 to GetlettreCount() - 1. Finding one by its code means
  // walking the list and comparing Getcode().
  VESTRA_CLASS(Clistelettre_type, CvestraNode)
  VESTRA_NODE(ClettreType, lettre)
};

// Adds an id to the inherited sequence of letters. This id is a child element, unlike the code of
// a letter.
#define VESTRA_LETTER_LIST(Class)                        \
  class Class : public Clistelettre_type {               \
   public:                                               \
    VESTRA_CLASS(Class, Clistelettre_type)               \
    VESTRA_VALUE(altova::CSchemaString, id)              \
  };

// CbaseType comes back as the member `base` of clients, studies and form items, so a change to it
// reaches all of them.
VESTRA_LETTER_LIST(CbaseType)
VESTRA_LETTER_LIST(Ccomplement_etudeType)
VESTRA_LETTER_LIST(CetatcivilType)
VESTRA_LETTER_LIST(Cformulaire_principalType)
VESTRA_LETTER_LIST(CmadelinType)
VESTRA_LETTER_LIST(CperpType)
VESTRA_LETTER_LIST(CresultatType)
VESTRA_LETTER_LIST(Cvaleur_mobiliereType)

// Advice elements whose content belongs to the advisers section.
class CpaiementType : public CvestraNode {
 public:
  // ImpotPrec, Impot and ImpotEstiDGI are doubles and keep their decimals. The other members are
  // shorts, so a text above 32767 throws.
  VESTRA_CLASS(CpaiementType, CvestraNode)
  VESTRA_VALUE(CSchemaDouble, ImpotPrec)
  VESTRA_VALUE(CSchemaShort, Regime)
  VESTRA_VALUE(CSchemaShort, Inutilise)
  VESTRA_VALUE(CSchemaShort, MoisDerPaie)
  VESTRA_VALUE(CSchemaDouble, Impot)
  VESTRA_VALUE(CSchemaShort, Modul)
  VESTRA_VALUE(CSchemaShort, MoisModul)
  VESTRA_VALUE(CSchemaDouble, ImpotEstiDGI)
  VESTRA_VALUE(CSchemaShort, InterSurVers)
  VESTRA_VALUE(CSchemaShort, MoisChangeReg)
  VESTRA_VALUE(CSchemaShort, ModuleVisite)
};
class CconseilType : public CvestraNode {
 public:
  // TauxFin1 and TauxFin2 are the two members that may have decimals. The rest are whole numbers:
  // "1500.50" in InvDef throws, and is not rounded.
  VESTRA_CLASS(CconseilType, CvestraNode)
  VESTRA_VALUE(CSchemaInt64, AnneeInvDef)
  VESTRA_VALUE(CSchemaInt64, InvDef)
  VESTRA_VALUE(CSchemaShort, SelCbDef)
  VESTRA_VALUE(CSchemaInt64, AnneeProdFin)
  VESTRA_VALUE(CSchemaInt64, InvFin)
  VESTRA_VALUE(CSchemaShort, SelCb1Fin)
  VESTRA_VALUE(CSchemaShort, SelCb2Fin)
  VESTRA_VALUE(CSchemaDouble, TauxFin1)
  VESTRA_VALUE(CSchemaDouble, TauxFin2)
  VESTRA_VALUE(CSchemaInt64, AnneeInvOpti)
  VESTRA_VALUE(CSchemaInt64, InvOpti)
  VESTRA_VALUE(CSchemaShort, SelCbOpti)
  VESTRA_VALUE(CSchemaInt64, AnneeDepDef)
  VESTRA_VALUE(CSchemaInt64, InvDepDef)
  VESTRA_VALUE(CSchemaShort, SelCbDepDef)
  VESTRA_VALUE(CSchemaInt64, FraisReelsJust)
  VESTRA_VALUE(CSchemaInt64, FraisReelsJustCli)
  VESTRA_VALUE(CSchemaInt64, FraisReelsJustConj)
  VESTRA_VALUE(CSchemaInt64, FraisRembCli)
  VESTRA_VALUE(CSchemaInt64, FraisRembConj)
};

class CconseillerType : public CvestraNode {
 public:
  // Nothing marks a member as required, so a caller tests Hasperp() before Getperp() unless an
  // exception is wanted for a missing element.
  VESTRA_CLASS(CconseillerType, CvestraNode)
  VESTRA_NODE(CperpType, perp)
  VESTRA_NODE(CmadelinType, madelin)
  VESTRA_NODE(CpaiementType, paiement)
  VESTRA_NODE(Cvaleur_mobiliereType, valeur_mobiliere)
  VESTRA_NODE(CconseilType, conseil)
};

class CconseillersType : public CvestraNode {
 public:
  // The pattern of the plural classes: a container element wraps the repeated one, so reading goes
  // down two levels, as in Getconseillers().GetconseillerAt(0).
  VESTRA_CLASS(CconseillersType, CvestraNode)
  VESTRA_NODE(CconseillerType, conseiller)
};

class CetatcivilsType : public CvestraNode {
 public:
  VESTRA_CLASS(CetatcivilsType, CvestraNode)
  VESTRA_NODE(CetatcivilType, etatcivil)
};

class Cdeclaration_idsType : public CvestraNode {
 public:
  // The ids are texts; nothing in this class looks up the declarations they name.
  VESTRA_CLASS(Cdeclaration_idsType, CvestraNode)
  VESTRA_NODE(Cdeclaration_idType, declaration_id)
};

class ClistePersonnesType : public CvestraNode {
 public:
  VESTRA_CLASS(ClistePersonnesType, CvestraNode)
  VESTRA_NODE(CpersonneType, personne)
};

class CidentdonneeType : public CvestraNode {
 public:
  // Both dates come back as the text they were written with; no calendar check or conversion is
  // made here.
  VESTRA_CLASS(CidentdonneeType, CvestraNode)
  VESTRA_NODE(CdateDebutType, dateDebut)
  VESTRA_NODE(CdateFinType, dateFin)
  VESTRA_NODE(ClistePersonnesType, listePersonnes)
};

class CdonneeirType : public CvestraNode {
 public:
  // Getid() throws when the element is absent, like any other value; an element that is present
  // but empty is a different case, told apart by Hasid().
  VESTRA_CLASS(CdonneeirType, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_NODE(Cdeclaration_idsType, declaration_ids)
  VESTRA_NODE(CidentdonneeType, identdonnee)
};

class CdonneeirsType : public CvestraNode {
 public:
  VESTRA_CLASS(CdonneeirsType, CvestraNode)
  VESTRA_NODE(CdonneeirType, donneeir)
};

class Cnote_jointeType : public CvestraNode {
 public:
  // All three members are strings, so an index past the last note fails in Getnote_jointeAt,
  // before any of them is read.
  VESTRA_CLASS(Cnote_jointeType, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_VALUE(altova::CSchemaString, titre)
  VESTRA_VALUE(altova::CSchemaString, corps)
};

class Cnotes_jointesType : public CvestraNode {
 public:
  VESTRA_CLASS(Cnotes_jointesType, CvestraNode)
  VESTRA_NODE(Cnote_jointeType, note_jointe)
};

// Forms 2044, 2074, 2725 and the tax shield: items (`id`, then `base`) and
// their lists.
#define VESTRA_ITEM(Class)                  \
  class Class : public CvestraNode {        \
   public:                                  \
    VESTRA_CLASS(Class, CvestraNode)        \
    VESTRA_VALUE(altova::CSchemaString, id) \
    VESTRA_NODE(CbaseType, base)            \
  };
// Also serves to wrap a list in another list: Cdeclaration_bouclierType holds `boucliers`, which
// in turn holds the repeated `bouclier`.
#define VESTRA_LIST(Class, Item, name)  \
  class Class : public CvestraNode {    \
   public:                              \
    VESTRA_CLASS(Class, CvestraNode)    \
    VESTRA_NODE(Item, name)             \
  };
// Items have to come before their lists: a list's getters return the item by value in the class
// body, which needs the complete type.
VESTRA_ITEM(CempruntType)
VESTRA_ITEM(CtravauxType)
VESTRA_ITEM(CcessionType)
VESTRA_ITEM(CannexeType)
VESTRA_ITEM(CbouclierType)
VESTRA_LIST(CempruntsType, CempruntType, emprunt)
VESTRA_LIST(CtravauxsType, CtravauxType, travaux)
VESTRA_LIST(CboucliersType, CbouclierType, bouclier)
VESTRA_LIST(Cdeclaration_bouclierType, CboucliersType, boucliers)

class CproprieteType : public CvestraNode {
 public:
  // Written out because it holds two lists beside the id and base that VESTRA_ITEM gives. One loan
  // is reached by Getemprunts().GetempruntAt(0).
  VESTRA_CLASS(CproprieteType, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_NODE(CbaseType, base)
  VESTRA_NODE(CempruntsType, emprunts)
  VESTRA_NODE(CtravauxsType, travauxs)
};
VESTRA_LIST(CproprietesType, CproprieteType, propriete)
VESTRA_LIST(Cdeclaration_2044Type, CproprietesType, proprietes)

class CcessionsType : public CvestraNode {
 public:
  // The code belongs to the group, not to the single `cession`, so it has to be read here before
  // going down to the items.
  VESTRA_CLASS(CcessionsType, CvestraNode)
  VESTRA_VALUE(CcessionType_code, code)
  VESTRA_NODE(CcessionType, cession)
};
// The repeated element is the coded group: GetcessionsAt(1) is the second group, not the second
// item of the first.
VESTRA_LIST(Cdeclaration_2074Type, CcessionsType, cessions)

class CannexesType : public CvestraNode {
 public:
  // Built like CcessionsType: one code for the group, then its items.
  VESTRA_CLASS(CannexesType, CvestraNode)
  VESTRA_VALUE(CannexeType_code, code)
  VESTRA_NODE(CannexeType, annexe)
};
VESTRA_LIST(Cdeclaration_2725Type, CannexesType, annexes)
#undef VESTRA_ITEM
#undef VESTRA_LIST

// Forms 2035 and 2072: list items (`id`, then `base`), their containers,
// and the items of form 2072 that hold nested lists.
#define VESTRA_FORM_ITEM(Class)             \
  class Class : public CvestraNode {        \
   public:                                  \
    VESTRA_CLASS(Class, CvestraNode)        \
    VESTRA_VALUE(altova::CSchemaString, id) \
    VESTRA_NODE(CbaseType, base)            \
  };
#define VESTRA_FORM_LIST(Class, Item, name) \
  class Class : public CvestraNode {        \
   public:                                  \
    VESTRA_CLASS(Class, CvestraNode)        \
    VESTRA_NODE(Item, name)                 \
  };
#define VESTRA_FORM_ITEMS(name)                  \
  VESTRA_FORM_ITEM(C##name##Type)                \
  VESTRA_FORM_LIST(C##name##sType, C##name##Type, name)
VESTRA_FORM_ITEMS(gain35)
VESTRA_FORM_ITEMS(perte35)
VESTRA_FORM_ITEMS(divADeduire35)
VESTRA_FORM_ITEMS(divAReintegrer35)
VESTRA_FORM_ITEMS(vehicule35)
VESTRA_FORM_ITEMS(persMorale35)
VESTRA_FORM_ITEMS(persPhysique35)
VESTRA_FORM_ITEMS(filiale35)
VESTRA_FORM_ITEMS(employeur35)
VESTRA_FORM_ITEMS(immobilisation35)
VESTRA_FORM_ITEMS(associe35)
VESTRA_FORM_ITEMS(cabinetSec35)

class Cdeclaration_2035Type : public CvestraNode {
 public:
  // VESTRA_FORM_ITEMS derives both names by pasting: gain35 gives Cgain35Type for the item and
  // Cgain35sType for its list. The list element is spelled with the same added s, so the first
  // item is Getgain35s().Getgain35At(0).
  VESTRA_CLASS(Cdeclaration_2035Type, CvestraNode)
  VESTRA_NODE(Cgain35sType, gain35s)
  VESTRA_NODE(Cperte35sType, perte35s)
  VESTRA_NODE(CdivADeduire35sType, divADeduire35s)
  VESTRA_NODE(CdivAReintegrer35sType, divAReintegrer35s)
  VESTRA_NODE(Cvehicule35sType, vehicule35s)
  VESTRA_NODE(CpersMorale35sType, persMorale35s)
  VESTRA_NODE(CpersPhysique35sType, persPhysique35s)
  VESTRA_NODE(Cfiliale35sType, filiale35s)
  VESTRA_NODE(Cemployeur35sType, employeur35s)
  VESTRA_NODE(Cimmobilisation35sType, immobilisation35s)
  VESTRA_NODE(Cassocie35sType, associe35s)
  VESTRA_NODE(CcabinetSec35sType, cabinetSec35s)
};

// These come before the classes below because Cassocie72Type, Cpropriete72Type and
// Cdeclaration_2072Type return the lists by value.
VESTRA_FORM_ITEMS(cession72)
VESTRA_FORM_ITEMS(cessionPart72)
VESTRA_FORM_ITEMS(locataire72)
VESTRA_FORM_ITEMS(beneficiaire72)
VESTRA_FORM_ITEMS(composant72)
VESTRA_FORM_ITEMS(quotePart72)
VESTRA_FORM_ITEMS(repartitionOperation72)

class Cjouissance72Type : public CvestraNode {
 public:
  // Carries two codes in place of a base, so VESTRA_FORM_ITEMS cannot make it.
  VESTRA_CLASS(Cjouissance72Type, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_VALUE(altova::CSchemaString, codePropriete)
  VESTRA_VALUE(altova::CSchemaString, codeAssocie)
};
// Only the list is generated here, since the item class is written out above; the same goes for
// associe72 and propriete72.
VESTRA_FORM_LIST(Cjouissance72sType, Cjouissance72Type, jouissance72)

class Cassocie72Type : public CvestraNode {
 public:
  // An ordinary item, id and base, with three lists of its own below it; an index into one of them
  // counts within this associate only.
  VESTRA_CLASS(Cassocie72Type, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_NODE(CbaseType, base)
  VESTRA_NODE(CquotePart72sType, quotePart72s)
  VESTRA_NODE(CrepartitionOperation72sType, repartitionOperation72s)
  VESTRA_NODE(Cjouissance72sType, jouissance72s)
};
VESTRA_FORM_LIST(Cassocie72sType, Cassocie72Type, associe72)

class Cpropriete72Type : public CvestraNode {
 public:
  // Nests in the same way as Cassocie72Type: its three lists belong to this one property.
  VESTRA_CLASS(Cpropriete72Type, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_NODE(CbaseType, base)
  VESTRA_NODE(Clocataire72sType, locataire72s)
  VESTRA_NODE(Cbeneficiaire72sType, beneficiaire72s)
  VESTRA_NODE(Ccomposant72sType, composant72s)
};
VESTRA_FORM_LIST(Cpropriete72sType, Cpropriete72Type, propriete72)

class Cdeclaration_2072Type : public CvestraNode {
 public:
  // The associates and properties lead to further lists, whereas an item of the two cession lists
  // ends at its id and base.
  VESTRA_CLASS(Cdeclaration_2072Type, CvestraNode)
  VESTRA_NODE(Cassocie72sType, associe72s)
  VESTRA_NODE(Cpropriete72sType, propriete72s)
  VESTRA_NODE(Ccession72sType, cession72s)
  VESTRA_NODE(CcessionPart72sType, cessionPart72s)
};
#undef VESTRA_FORM_ITEMS
#undef VESTRA_FORM_LIST
#undef VESTRA_FORM_ITEM

// Forms 2042 and 2047: items (`id`, then `base`), their lists, and the
// forms' containers.
#define VESTRA_ITEM_42_47(Class)            \
  class Class : public CvestraNode {        \
   public:                                  \
    VESTRA_CLASS(Class, CvestraNode)        \
    VESTRA_VALUE(altova::CSchemaString, id) \
    VESTRA_NODE(CbaseType, base)            \
  };
#define VESTRA_LIST_42_47(Class, Item, name) \
  class Class : public CvestraNode {         \
   public:                                   \
    VESTRA_CLASS(Class, CvestraNode)         \
    VESTRA_NODE(Item, name)                  \
  };
// Takes the list name and the item name separately, because adding an s is not enough here:
// personne_a_charge goes with personnes_a_charges.
#define VESTRA_ITEMS_42(list, item)   \
  VESTRA_ITEM_42_47(C##item##Type)    \
  VESTRA_LIST_42_47(C##list##Type, C##item##Type, item)
// For example, (ifus, ifu) gives CifuType with an id and a base, and CifusType that holds the
// repeated `ifu`.
VESTRA_ITEMS_42(frais_reels, frais_reel)
VESTRA_ITEMS_42(personnes_a_charges, personne_a_charge)
VESTRA_ITEMS_42(ifus, ifu)
VESTRA_ITEMS_42(revenus_differes, revenu_differe)
VESTRA_ITEMS_42(investissements_logement, investissement_logement)
VESTRA_ITEMS_42(investissements_entreprise, investissement_entreprise)
VESTRA_ITEMS_42(propriete2044reports, propriete2044report)

class Cdeclaration_2042Type : public CvestraNode {
 public:
  // The second argument becomes both the method name and, through #name, the element name in the
  // document, so renaming a member here changes what is read and written.
  VESTRA_CLASS(Cdeclaration_2042Type, CvestraNode)
  VESTRA_NODE(Cfrais_reelsType, frais_reels)
  VESTRA_NODE(Cpersonnes_a_chargesType, personnes_a_charges)
  VESTRA_NODE(CifusType, ifus)
  VESTRA_NODE(Crevenus_differesType, revenus_differes)
  VESTRA_NODE(Cinvestissements_logementType, investissements_logement)
  VESTRA_NODE(Cinvestissements_entrepriseType, investissements_entreprise)
  VESTRA_NODE(Cpropriete2044reportsType, propriete2044reports)
};

// Uses the item macro alone: the list needs a code of its own, so CrevenusType is written out.
VESTRA_ITEM_42_47(CrevenuType)
class CrevenusType : public CvestraNode {
 public:
  VESTRA_CLASS(CrevenusType, CvestraNode)
  VESTRA_VALUE(CrevenuType_code, code)
  VESTRA_NODE(CrevenuType, revenu)
};
VESTRA_LIST_42_47(Cdeclaration_2047Type, CrevenusType, revenus)
#undef VESTRA_ITEMS_42
#undef VESTRA_LIST_42_47
#undef VESTRA_ITEM_42_47

// One tax form; the form sections add their own members to the element.
class CdeclarationType : public CvestraNode {
 public:
  // The eight declaration_ members are independent of one another, and no rule here links them to
  // the code. A caller finds out which are present with their Has methods.
  VESTRA_CLASS(CdeclarationType, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_VALUE(CdeclarationType_code, code)
  VESTRA_NODE(Cformulaire_principalType, formulaire_principal)
  VESTRA_NODE(CresultatType, resultat)
  VESTRA_NODE(Cnotes_jointesType, notes_jointes)
  // Forms 2035 and 2072.
  VESTRA_NODE(Cdeclaration_2035Type, declaration_2035)
  VESTRA_NODE(Cdeclaration_2072Type, declaration_2072)
  // Forms 2044, 2074, 2725 and the tax shield.
  VESTRA_NODE(Cdeclaration_2044Type, declaration_2044)
  VESTRA_NODE(Cdeclaration_2074Type, declaration_2074)
  VESTRA_NODE(Cdeclaration_2725Type, declaration_2725)
  VESTRA_NODE(Cdeclaration_bouclierType, declaration_bouclier)
  // Forms 2042 and 2047.
  VESTRA_NODE(Cdeclaration_2042Type, declaration_2042)
  VESTRA_NODE(Cdeclaration_2047Type, declaration_2047)
};

class CdeclarationsType : public CvestraNode {
 public:
  VESTRA_CLASS(CdeclarationsType, CvestraNode)
  VESTRA_NODE(CdeclarationType, declaration)
};

class CsimulateurType : public CvestraNode {
 public:
  // data is carried as base 64 and a text that is not throws on reading. size is an element of its
  // own, so whoever writes data has to add it too.
  VESTRA_CLASS(CsimulateurType, CvestraNode)
  VESTRA_VALUE(CsimulateurType_Code, code)
  VESTRA_VALUE(altova::CSchemaBase64Binary, data)
  VESTRA_VALUE(CSchemaInt64, size)
  VESTRA_VALUE(altova::CSchemaString, id)
};

class CsimulateursType : public CvestraNode {
 public:
  VESTRA_CLASS(CsimulateursType, CvestraNode)
  VESTRA_NODE(CsimulateurType, simulateur)
};

class CfiscaliteType : public CvestraNode {
 public:
  // version must be a whole number, while versionDossier is free text: "1.02" is accepted by the
  // second and throws in the first.
  VESTRA_CLASS(CfiscaliteType, CvestraNode)
  VESTRA_VALUE(CSchemaInt64, version)
  VESTRA_VALUE(altova::CSchemaString, versionDossier)
  VESTRA_NODE(CconseillersType, conseillers)
  VESTRA_NODE(CetatcivilsType, etatcivils)
  VESTRA_NODE(CdonneeirsType, donneeirs)
  VESTRA_NODE(CdeclarationsType, declarations)
  VESTRA_NODE(Ccomplement_etudeType, complement_etude)
  VESTRA_NODE(CsimulateursType, simulateurs)
};

class CclientType : public CvestraNode {
 public:
  // A client's details are letters: Getbase().GetlettreAt(0) gives the first, and its text is the
  // value.
  VESTRA_CLASS(CclientType, CvestraNode)
  VESTRA_NODE(CbaseType, base)
};

class CclientsType : public CvestraNode {
 public:
  VESTRA_CLASS(CclientsType, CvestraNode)
  VESTRA_NODE(CclientType, client)
};

class CetudeType : public CvestraNode {
 public:
  // The id and base describe the study itself; everything about its tax forms lies under
  // fiscalite.
  VESTRA_CLASS(CetudeType, CvestraNode)
  VESTRA_NODE(CfiscaliteType, fiscalite)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_NODE(CbaseType, base)
};

class CetudesType : public CvestraNode {
 public:
  VESTRA_CLASS(CetudesType, CvestraNode)
  VESTRA_NODE(CetudeType, etude)
};

class CvestraType : public CvestraNode {
 public:
  // No class in this header has this one as a member, so the path to a value starts here:
  // Getetudes().GetetudeAt(0).Getfiscalite().Getdeclarations().GetdeclarationAt(0).Getformulaire_principal().GetlettreAt(0).
  // Each step can throw for its own missing element, and the message names that step.
  VESTRA_CLASS(CvestraType, CvestraNode)
  VESTRA_VALUE(CSchemaInt64, version)
  VESTRA_VALUE(altova::CSchemaString, versionDossier)
  VESTRA_NODE(CclientsType, clients)
  VESTRA_NODE(CetudesType, etudes)
};

#undef VESTRA_TEXT_CLASS
#undef VESTRA_LETTER_LIST
#undef VESTRA_CLASS

}  // namespace vestra
