// The study-exchange (VESTRA) binding: typed element classes over the data
// binding kit. Every member is a child element, except the `code` attribute
// of `lettre`. Reading an absent member throws altova::CAltovaException
// ("No occurrence at this index"), like any index past the last occurrence.
#pragma once

#include <cstdint>
#include <string>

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
  static CValidator& GetInstance();
  bool GetState() const { return state_; }
  void SetState(bool state) { state_ = state; }

 private:
  bool state_ = false;
};

class CvestraDoc : public altova::CDoc {};

// Base of the element classes.
class CvestraNode : public altova::CNode {
 public:
  CvestraNode() = default;
  explicit CvestraNode(xercesc::DOMNode* node) : altova::CNode(node) {}
  virtual void AdjustPrefix() {}
  virtual void SetXsiType() {}
};

// One enumeration: its texts by index, ended by a null.
class CSchemaEnumeration : public altova::CSchemaString {
 public:
  CSchemaEnumeration(const char* const* values, const char* text);
  CSchemaEnumeration(const char* const* values, int index);
  // The index of the value in the list, -1 when it is not there.
  int GetEnumerationValue() const;

 private:
  const char* const* values_;
};

#define VESTRA_ENUMERATION(Class)                                             \
  class Class : public CSchemaEnumeration {                                   \
   public:                                                                    \
    static const char* const kValues[];                                       \
    Class() : CSchemaEnumeration(kValues, static_cast<const char*>(nullptr)) {} \
    Class(const char* text) : CSchemaEnumeration(kValues, text) {}            \
    Class(const std::string& text) : CSchemaEnumeration(kValues, text.c_str()) {} \
    explicit Class(int index) : CSchemaEnumeration(kValues, index) {}         \
  };

VESTRA_ENUMERATION(CdeclarationType_code)
VESTRA_ENUMERATION(CannexeType_code)
VESTRA_ENUMERATION(CcessionType_code)
VESTRA_ENUMERATION(CrevenuType_code)
VESTRA_ENUMERATION(CsimulateurType_Code)
#undef VESTRA_ENUMERATION

using CSchemaInt64 = altova::CSchemaNumber<int64_t, int64_t, 7>;
using CSchemaShort = altova::CSchemaNumber<int16_t, int32_t, 3>;
using CSchemaDouble = altova::CSchemaNumber<double, double, 10>;

// A member that is an element of class Type.
#define VESTRA_NODE(Type, name)                                                                       \
  void Add##name(Type& child) { altova::frame::AddNode(*this, #name, child); }                        \
  Type Get##name() const { return altova::frame::GetNode<Type>(*this, #name, 0); }                    \
  Type Get##name##At(int index) const { return altova::frame::GetNode<Type>(*this, #name, index); }   \
  int Get##name##Count() const { return altova::frame::Count(*this, altova::CNode::Element, #name); } \
  bool Has##name() const { return altova::frame::Has(*this, altova::CNode::Element, #name); }

// A member that is a simple value of class Value, held in a child element.
#define VESTRA_VALUE(Value, name)                                                                           \
  void Add##name(const Value& value) { altova::frame::AddValue(*this, altova::CNode::Element, #name, value); } \
  Value Get##name() const { return altova::frame::GetValue<Value>(*this, altova::CNode::Element, #name, 0); }  \
  Value Get##name##At(int index) const {                                                                    \
    return altova::frame::GetValue<Value>(*this, altova::CNode::Element, #name, index);                     \
  }                                                                                                         \
  int Get##name##Count() const { return altova::frame::Count(*this, altova::CNode::Element, #name); }       \
  bool Has##name() const { return altova::frame::Has(*this, altova::CNode::Element, #name); }

#define VESTRA_CLASS(Class, Base)                              \
  Class() = default;                                           \
  explicit Class(xercesc::DOMNode* node) : Base(node) {}

// An element whose content is a text: built from the text, converts back.
class CTextNode : public CvestraNode {
 public:
  CTextNode() = default;
  explicit CTextNode(xercesc::DOMNode* node) : CvestraNode(node) {}
  explicit CTextNode(const std::string& text) { InternalSetElementValue(text); }
  operator std::string() const { return InternalGetElementValue(); }
};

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
  void Addcode(const altova::CSchemaString& value) {
    altova::frame::AddValue(*this, altova::CNode::Attribute, "code", value);
  }
  altova::CSchemaString Getcode() const {
    return altova::frame::GetValue<altova::CSchemaString>(*this, altova::CNode::Attribute, "code", 0);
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
  VESTRA_CLASS(Clistelettre_type, CvestraNode)
  VESTRA_NODE(ClettreType, lettre)
};

#define VESTRA_LETTER_LIST(Class)                        \
  class Class : public Clistelettre_type {               \
   public:                                               \
    VESTRA_CLASS(Class, Clistelettre_type)               \
    VESTRA_VALUE(altova::CSchemaString, id)              \
  };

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
  VESTRA_CLASS(CpaiementType, CvestraNode)
};
class CconseilType : public CvestraNode {
 public:
  VESTRA_CLASS(CconseilType, CvestraNode)
};

class CconseillerType : public CvestraNode {
 public:
  VESTRA_CLASS(CconseillerType, CvestraNode)
  VESTRA_NODE(CperpType, perp)
  VESTRA_NODE(CmadelinType, madelin)
  VESTRA_NODE(CpaiementType, paiement)
  VESTRA_NODE(Cvaleur_mobiliereType, valeur_mobiliere)
  VESTRA_NODE(CconseilType, conseil)
};

class CconseillersType : public CvestraNode {
 public:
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
  VESTRA_CLASS(CidentdonneeType, CvestraNode)
  VESTRA_NODE(CdateDebutType, dateDebut)
  VESTRA_NODE(CdateFinType, dateFin)
  VESTRA_NODE(ClistePersonnesType, listePersonnes)
};

class CdonneeirType : public CvestraNode {
 public:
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

// One tax form; the form sections add their own members to the element.
class CdeclarationType : public CvestraNode {
 public:
  VESTRA_CLASS(CdeclarationType, CvestraNode)
  VESTRA_VALUE(altova::CSchemaString, id)
  VESTRA_VALUE(CdeclarationType_code, code)
  VESTRA_NODE(Cformulaire_principalType, formulaire_principal)
  VESTRA_NODE(CresultatType, resultat)
  VESTRA_NODE(Cnotes_jointesType, notes_jointes)
};

class CdeclarationsType : public CvestraNode {
 public:
  VESTRA_CLASS(CdeclarationsType, CvestraNode)
  VESTRA_NODE(CdeclarationType, declaration)
};

class CsimulateurType : public CvestraNode {
 public:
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
