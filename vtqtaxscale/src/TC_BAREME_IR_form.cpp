// The form resource "TC_BAREME_IR": the layout of the bracket table.
#include "TC_BAREME_IR.h"

namespace {

constexpr TColor kBandeau = 0xD0D7DF;   // header bands, brackets column, labels
constexpr TColor kColonneTaux = 0xDFE4EA;

// Label has a fixed text, Bound is a label whose text comes from the model, Limit and Rate are
// numeric edits, and Shape is a coloured background.
enum class Kind { Label, Shape, Limit, Rate, Bound };

// One control of the form. The name is also the key by which the tab order and the view's pointers
// find it, and a null caption means that the text is not fixed here.
struct Item {
  Kind kind;
  const char* name;
  int left, top, width, height;
  const char* caption;
};

// Rows are 21 pixels high; small labels 21 x 21; edits 84 x 21.
constexpr Item kItems[] = {
    {Kind::Label, "o_NL42_Label1", 9, 4, 225, 21, "Loi de finances 2012"},
    {Kind::Shape, "Shape1", 9, 24, 310, 33, nullptr},
    {Kind::Label, "o_NL42_Label2", 130, 30, 56, 21, "Tranches"},
    {Kind::Shape, "Shape2", 320, 24, 105, 33, nullptr},
    {Kind::Label, "o_NL42_Label3", 356, 30, 32, 21, "Taux"},
    {Kind::Shape, "o_NL72_puce2", 9, 58, 310, 175, nullptr},
    {Kind::Shape, "o_NL72_puce3", 320, 58, 105, 175, nullptr},
    // row 1
    {Kind::Label, "o_NL42_Label4", 13, 79, 40, 17, "Jusqu'à"},
    {Kind::Limit, "o_ID42CST_TRANCHE_IMPOT_3", 59, 75, 84, 21, nullptr},
    {Kind::Rate, "o_ID42CST_TAUX_IMPOT_2", 330, 75, 84, 21, nullptr},
    // row 2
    {Kind::Label, "o_NL42_Label7", 13, 105, 21, 21, "De"},
    {Kind::Bound, "o_ID42CST_TrancheInf1", 59, 105, 84, 21, nullptr},
    {Kind::Label, "o_NL42_Label9", 147, 105, 21, 21, "€"},
    {Kind::Label, "o_NL42_Label10", 171, 105, 21, 21, "à"},
    {Kind::Limit, "o_ID42CST_TRANCHE_IMPOT_4", 200, 105, 84, 21, nullptr},
    {Kind::Rate, "o_ID42CST_TAUX_IMPOT_3", 330, 105, 84, 21, nullptr},
    // row 3
    {Kind::Label, "o_NL42_Label13", 13, 135, 21, 21, "De"},
    {Kind::Bound, "o_ID42CST_TrancheInf2", 59, 135, 84, 21, nullptr},
    {Kind::Label, "o_NL42_Label15", 147, 135, 21, 21, "€"},
    {Kind::Label, "o_NL42_Label16", 171, 135, 21, 21, "à"},
    {Kind::Limit, "o_ID42CST_TRANCHE_IMPOT_5", 200, 135, 84, 21, nullptr},
    {Kind::Rate, "o_ID42CST_TAUX_IMPOT_4", 330, 135, 84, 21, nullptr},
    // row 4
    {Kind::Label, "o_NL42_Label19", 13, 165, 21, 21, "De"},
    {Kind::Bound, "o_ID42CST_TrancheInf3", 59, 165, 84, 21, nullptr},
    {Kind::Label, "o_NL42_Label21", 147, 165, 21, 21, "€"},
    {Kind::Label, "o_NL42_Label22", 171, 165, 21, 21, "à"},
    {Kind::Limit, "o_ID42CST_TRANCHE_IMPOT_6", 200, 165, 84, 21, nullptr},
    {Kind::Rate, "o_ID42CST_TAUX_IMPOT_5", 330, 165, 84, 21, nullptr},
    // row 5
    {Kind::Label, "o_NL42_Label25", 13, 195, 50, 21, "A partir de "},
    {Kind::Bound, "o_ID42CST_TrancheInf4", 69, 195, 74, 21, nullptr},
    {Kind::Label, "o_NL42_Label27", 147, 195, 21, 21, "€"},
    {Kind::Rate, "o_ID42CST_TAUX_IMPOT_6", 330, 195, 84, 21, nullptr},
};

// Tab order of the edits.
constexpr const char* kTabOrder[] = {
    "o_ID42CST_TRANCHE_IMPOT_3", "o_ID42CST_TAUX_IMPOT_2", "o_ID42CST_TRANCHE_IMPOT_4",
    "o_ID42CST_TAUX_IMPOT_3",    "o_ID42CST_TRANCHE_IMPOT_5", "o_ID42CST_TAUX_IMPOT_4",
    "o_ID42CST_TRANCHE_IMPOT_6", "o_ID42CST_TAUX_IMPOT_5",    "o_ID42CST_TAUX_IMPOT_6",
};

TFont dialogFont() {
  TFont f;
  f.name = "WYQ Dialog";
  // A negative height gives the character height without the internal leading: 8 points at 96 dpi
  // are 8 * 96 / 72, rounded to 11 pixels.
  f.height = -11;
  f.color = clBlack;
  return f;
}

}  // namespace

void TC_BAREME_IR::LoadForm() {
  SetName("TC_BAREME_IR");
  Caption = "Barème de l'impôt sur le revenu";
  // The rates column ends at 320 + 105 = 425 and the table at 58 + 175 = 233, which leaves a
  // margin of 9 pixels to the right and below, like the one on the left.
  ClientWidth = Width = 434;
  ClientHeight = Height = 242;
  BorderStyle = TBorderStyle::None;
  Color = clBtnFace;
  Font.name = "WYQ Dialog fin";
  Font.height = -11;

  // Controls are made in table order. The band and column shapes stand before the texts and edits
  // inside them, so that they lie behind; moving a shape down the table could cover its contents.
  for (const Item& item : kItems) {
    TControl* control = nullptr;
    // Each kind has a case that sets control, which is dereferenced after the switch. A new kind
    // needs its own case.
    switch (item.kind) {
      case Kind::Shape: {
        auto* shape = new TShape(this);
        // The conversion to std::string compares the characters; comparing the two pointers would
        // not.
        shape->BrushColor = std::string(item.name) == "o_NL72_puce3" ? kColonneTaux : kBandeau;
        control = shape;
        break;
      }
      case Kind::Label:
      case Kind::Bound: {
        auto* label = new TLabel(this);
        // Bound items have a null caption, and a string must not be built from a null pointer.
        // They start empty until the model's text arrives.
        label->Caption = item.caption != nullptr ? item.caption : "";
        label->Font = dialogFont();
        label->Font.bold = std::string(item.name) == "o_NL42_Label1";
        // The title alone is bold and keeps its see-through background; the other labels are
        // painted in the band colour to blend with the shapes below them.
        if (!label->Font.bold) {
          label->Transparent = false;
          label->Color = kBandeau;
        }
        if (item.kind == Kind::Bound) {
          label->Alignment = TAlignment::RightJustify;
          label->RightToLeft = true;
        } else if (item.height == 21 && item.width == 21) {
          // Applies to the one-sign labels such as "De", "à" and "€". The 40 x 17 and 50 x 21
          // labels keep the default layout.
          label->Layout = TTextLayout::Center;
        }
        control = label;
        break;
      }
      case Kind::Limit:
      case Kind::Rate: {
        auto* edit = new TcxEditNum(this);
        edit->Font = dialogFont();
        edit->Alignment = TAlignment::RightJustify;
        edit->Flat = true;
        edit->ReferenceButton = true;
        // Limits take up to eight digits and no decimals, rates two decimals after the comma.
        // Typing 10,5 into a limit therefore gives 105, but 12,5 into a rate gives 12.5.
        edit->EditMask = item.kind == Kind::Limit ? "99999999" : "99999999,99";
        edit->Format = item.kind == Kind::Limit ? TEditFormat::Euro : TEditFormat::Percent;
        control = edit;
        break;
      }
    }
    // The lookups below go by this name, so it must be set before they run. The form was given as
    // owner in each constructor call and releases the controls.
    control->SetName(item.name);
    control->SetParent(this);
    control->SetBounds(item.left, item.top, item.width, item.height);
  }
  // Tabbing goes along each row, limit before rate: limit 3 is 0, rate 2 is 1, and rate 6 in the
  // last row is 8. The result of the lookup is used unchecked, so each name in kTabOrder must also
  // be in kItems.
  for (int i = 0; i < static_cast<int>(std::size(kTabOrder)); ++i) {
    static_cast<TControl*>(FindComponent(kTabOrder[i]))->TabOrder = i;
  }

  // The published controls of the view.
  auto edit = [this](const char* name) { return dynamic_cast<TcxEditNum*>(FindComponent(name)); };
  auto label = [this](const char* name) { return dynamic_cast<TLabel*>(FindComponent(name)); };
  o_ID42CST_TRANCHE_IMPOT_3 = edit("o_ID42CST_TRANCHE_IMPOT_3");
  o_ID42CST_TRANCHE_IMPOT_4 = edit("o_ID42CST_TRANCHE_IMPOT_4");
  o_ID42CST_TRANCHE_IMPOT_5 = edit("o_ID42CST_TRANCHE_IMPOT_5");
  o_ID42CST_TRANCHE_IMPOT_6 = edit("o_ID42CST_TRANCHE_IMPOT_6");
  o_ID42CST_TAUX_IMPOT_2 = edit("o_ID42CST_TAUX_IMPOT_2");
  o_ID42CST_TAUX_IMPOT_3 = edit("o_ID42CST_TAUX_IMPOT_3");
  o_ID42CST_TAUX_IMPOT_4 = edit("o_ID42CST_TAUX_IMPOT_4");
  o_ID42CST_TAUX_IMPOT_5 = edit("o_ID42CST_TAUX_IMPOT_5");
  o_ID42CST_TAUX_IMPOT_6 = edit("o_ID42CST_TAUX_IMPOT_6");
  // Lower bound n shows limit n + 2: row 2 starts with bound 1, which repeats limit 3 from the row
  // above.
  o_ID42CST_TrancheInf1 = label("o_ID42CST_TrancheInf1");
  o_ID42CST_TrancheInf2 = label("o_ID42CST_TrancheInf2");
  o_ID42CST_TrancheInf3 = label("o_ID42CST_TrancheInf3");
  o_ID42CST_TrancheInf4 = label("o_ID42CST_TrancheInf4");
}
