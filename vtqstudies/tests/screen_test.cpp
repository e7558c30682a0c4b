// The study tracking dialog run as a user runs it: pick a folder, search,
// tick files, export; and the dialog's frame (entry point, presenters, bar).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PrSuiviEtudes.h"
#include "QMX_mapping/Cresultat_vestra_donneesIR_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesIRs_type.h"
#include "QMX_mapping/Cresultat_vestra_etude_type.h"
#include "QMX_mapping/Cresultat_vestra_etudes_type.h"
#include "TMdSuiviEtudes.h"
#include "Tsuivietudes.h"
#include "fixtures.h"
#include "host.h"
#include "vcl/application.h"
#include "vcl/dialogs.h"
#include "vcl/wyqcxvcl.h"
#include "vtqdonnee/configuration.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using namespace suivi_test;

// A running search is followed by the host's idle loop until it is joined.
bool SearchFollowed() { return static_cast<bool>(Application()->OnIdle); }

// What the user reaches on the page.
struct Page {
  explicit Page(TPrBaseForm& d)
      : form(d.Control<TSuiviEtudes>("SuiviEtudes")),
        list(d.Control<TcxWyqTreeList>("o_NL_FilesTreeList")),
        search(d.Control<TcxWyqButton>("buttonRecherche")),
        stop(d.Control<TcxWyqButton>("ButtonArreter")),
        exporter(d.Control<TcxWyqButton>("ButtonExporter")),
        tickAll(d.Control<TcxWyqButton>("btnSelectionnerFichiers")),
        untickAll(d.Control<TcxWyqButton>("btnDeselectionnerFichiers")),
        folder(d.Control<TcxShellComboBox>("cxShellComboBox")),
        up(d.Control<TImage>("Image1")),
        progress(d.Control<TcxProgressBar>("PBSearch")) {}

  // Searches the folder shown and waits, as the message loop does, for the
  // end; then untick all refreshes the page, which shows every file found.
  void SearchAll() {
    search->Click();
    ASSERT_TRUE(FollowSearch());
    ASSERT_FALSE(SearchFollowed());
    untickAll->Click();
  }
  // The message loop's idle calls until one joins the search, as many as
  // the worker takes: true once joined. The count is only a guard against a
  // search that never ends (3000 calls, each pausing 20 ms: a minute).
  static bool FollowSearch() {
    for (int i = 0; i < 3000; ++i) {
      if (Application()->DoIdle()) return true;
    }
    return false;
  }
  int Row(const std::string& path) const {
    for (int r = 0; r < list->Count(); ++r) {
      if (list->Value(r, 0) == path) return r;
    }
    return -1;
  }
  void Tick(const std::string& path, bool ticked) { list->UserCheck(Row(path), 1, ticked); }

  TSuiviEtudes* form;
  TcxWyqTreeList* list;
  TcxWyqButton *search, *stop, *exporter, *tickAll, *untickAll;
  TcxShellComboBox* folder;
  TImage* up;
  TcxProgressBar* progress;
};

TEST(SuiviScreenTest, SearchTickAndExportAsAUserDoes) {
  TempFolder folder;
  const std::string a = folder.Write("a.qzf", ClientFile("IR", "{A}", "Étude A", "RA", {"foyer={FA}", "2042.SALAIRES_V=1000"}));
  const std::string b = folder.Write("clients/b.qzf", ClientFile("IR", "{B}", "Étude B", "RB", {"foyer={FB}"}));
  const std::string c = folder.Write("clients/2012/c.qzf", ClientFile("IR", "{C}", "Étude C", "RC"));
  const std::string broken = folder.Write("clients/abime.qzf", "illisible");
  folder.Write("clients/notes.txt", "x");
  const std::string target = folder.path() + "/sortie";
  Host host(folder.path());
  host.SaveAs(target);

  host.Run([&](TPrBaseForm& d) {
    EXPECT_EQ(d.getFormView()->getScreenName(), "Exporter des dossiers au format XML");
    Page page(d);
    ASSERT_NE(page.form, nullptr);
    EXPECT_EQ(page.folder->Path(), folder.path());
    EXPECT_EQ(page.form->NL_TXT_1->Caption,
              "Cliquez sur Exporter une fois les dossiers sélectionnés. Ils seront exportés dans le répertoire de "
              "votre choix sous la forme d'un fichier unique au format XML.");
    EXPECT_EQ(page.form->NL_TXT_2->Color, PTSuiviEtudes::kCouleurAide);
    // At show, only the search button.
    EXPECT_TRUE(page.search->Enabled);
    for (TButton* b : {page.stop, page.exporter, page.tickAll, page.untickAll}) EXPECT_FALSE(b->Enabled) << b->Name();
    EXPECT_FALSE(page.progress->Visible);

    page.search->Click();
    EXPECT_FALSE(page.search->Enabled);
    EXPECT_TRUE(page.stop->Enabled);
    EXPECT_TRUE(page.progress->Visible);
    ASSERT_TRUE(Page::FollowSearch());
    EXPECT_FALSE(SearchFollowed());
    EXPECT_TRUE(page.search->Enabled);
    EXPECT_FALSE(page.stop->Enabled);
    EXPECT_FALSE(page.progress->Visible);
    EXPECT_TRUE(page.tickAll->Enabled);
    EXPECT_TRUE(page.untickAll->Enabled);
    page.untickAll->Click();  // refreshes the page
    ASSERT_EQ(page.list->Count(), 4);
    std::set<std::string> listed;
    for (int r = 0; r < page.list->Count(); ++r) {
      listed.insert(page.list->Value(r, 0));
      EXPECT_EQ(page.list->Value(r, 1), "0");
    }
    EXPECT_EQ(listed, (std::set<std::string>{a, b, c, broken}));

    page.Tick(a, true);
    EXPECT_TRUE(page.exporter->Enabled);
    page.Tick(b, true);
    page.Tick(broken, true);
    page.Tick(a, false);
    EXPECT_TRUE(page.exporter->Enabled);
    EXPECT_EQ(page.list->FocusedNode()->AbsoluteIndex, page.Row(a));  // the refresh kept the row clicked
    page.Tick(c, true);
    page.exporter->Click();
    EXPECT_EQ(host.dialogs, 1);
    d.Control<TButton>("BoutonAnnuler")->Click();
    EXPECT_FALSE(d.IsOpen());
  });

  Exported doc(ReadFile(target + ".xml"));
  EXPECT_EQ(doc.Status(), "OK");
  std::set<std::string> names;
  QMX_mapping::Cresultat_vestra_etudes_type etudes = doc.response.Getresultat_vestra_suivi_etudes().Getetudes();
  for (int i = 0; i < etudes.GetetudeCount(); ++i) names.insert(static_cast<std::string>(etudes.GetetudeAt(i).Getnom()));
  EXPECT_EQ(names, (std::set<std::string>{"Étude B", "Étude C"}));
  EXPECT_TRUE(wyq::misc::Statements().empty());
  EXPECT_EQ(Application()->OnIdle, nullptr);
}

// The click and the idle calls during a search refresh the page with what
// was found so far; the call that joins the worker does not: the list keeps
// what the last refresh showed until the page is refreshed again. However
// far the worker has gone at each call (the click's refresh may already
// show every file): before each idle call the host puts one more file in
// the model's list, which a refresh shows and the joining call does not.
TEST(SuiviScreenTest, TheJoiningIdleCallDoesNotRefreshThePage) {
  TempFolder folder;
  for (int i = 0; i < 40; ++i) folder.Write("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".qzf", "x");
  Host host(folder.path());
  host.Run([&](TPrBaseForm& d) {
    Page page(d);
    std::vector<std::string>& files = *host.Model().FoundFiles();
    page.search->Click();
    EXPECT_EQ(page.list->Count(), static_cast<int>(files.size()));
    int added = 0;
    bool joined = false;
    for (int i = 0; i < 3000 && !joined; ++i) {  // a guard: the worker's end joins
      const int shown = page.list->Count();
      files.push_back("/hote/" + std::to_string(++added) + ".qzf");
      joined = Application()->DoIdle();
      EXPECT_EQ(page.list->Count(), joined ? shown : static_cast<int>(files.size())) << "idle call " << i;
    }
    ASSERT_TRUE(joined);
    EXPECT_EQ(files.size(), 40u + added);
    EXPECT_TRUE(page.tickAll->Enabled);
    page.untickAll->Click();
    EXPECT_EQ(page.list->Count(), 40 + added);
  });
}

// The settings of the form resource, read from the dialog the host opens.
TEST(SuiviScreenTest, TheFormsSettings) {
  Host host("/dossiers");
  host.Run([&](TPrBaseForm& d) {
    Page page(d);
    ASSERT_NE(page.form, nullptr);
    auto* l1 = d.Control<TcxStyle>("WyqStyle_L1");
    auto* ln = d.Control<TcxStyle>("WyqStyle_Ln");
    auto* filesImage = d.Control<TTBImageList>("FilesImage");
    auto* imageList1 = d.Control<TImageList>("ImageList1");
    ASSERT_TRUE(l1 && ln && filesImage && imageList1);

    // The file list paints with its styles: its colour and font are the
    // background style's, read as a tree list or as the control the form's
    // component lookup gives.
    TcxWyqTreeList* list = page.list;
    EXPECT_EQ(list->Styles.Background(), l1);
    EXPECT_EQ(list->Styles.ContentEven(), l1);
    EXPECT_EQ(list->Styles.ContentOdd(), ln);
    const TControl* control = d.Control<TControl>("o_NL_FilesTreeList");
    for (const TControl* read : {static_cast<const TControl*>(list), control}) {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->Color, 13497851u);
      EXPECT_EQ(read->Font.color, clNavy);
    }
    EXPECT_EQ(l1->Color, 13497851u);
    EXPECT_EQ(l1->TextColor, clNavy);
    EXPECT_EQ(ln->Color, clWhite);
    EXPECT_FALSE(list->BufferedPaint);
    EXPECT_FALSE(list->OptionsBehavior.CellHints);
    EXPECT_FALSE(list->OptionsCustomizing.ColumnMoving);
    EXPECT_TRUE(list->OptionsSelection.CellSelect);
    EXPECT_TRUE(list->OptionsView.CellAutoHeight);
    EXPECT_EQ(list->StateImages, filesImage);
    EXPECT_FALSE(list->ExcelExport);

    ASSERT_EQ(list->Columns().size(), 2u);
    const TcxTreeListColumn& file = *list->Columns()[0];
    const TcxTreeListColumn& tick = *list->Columns()[1];
    EXPECT_EQ(file.Caption.Text, "Fichier ");
    for (const TcxTreeListColumn* c : list->Columns()) {
      EXPECT_EQ(c->Caption.AlignHorz, TAlignment::Center) << c->Name();
      EXPECT_EQ(c->DataBinding.ValueType, "String") << c->Name();
      EXPECT_FALSE(c->Options.Sorting) << c->Name();
    }
    EXPECT_FALSE(file.Options.Editing);
    EXPECT_EQ(file.Width, 190);
    EXPECT_EQ(tick.Width, 50);
    EXPECT_EQ(tick.MinWidth, 0);
    EXPECT_FALSE(tick.Options.Sizing);
    auto* box = dynamic_cast<const TcxCheckBoxProperties*>(tick.Properties());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DisplayUnchecked, "false");
    EXPECT_EQ(box->ValueChecked, "1");
    EXPECT_EQ(box->ValueUnchecked, "0");

    const TcxProgressBarProperties& progress = page.progress->Properties;
    EXPECT_EQ(progress.AnimationPath, TcxProgressBarAnimationPath::cxapPingPong);
    EXPECT_EQ(progress.BeginColor, clBtnFace);
    EXPECT_EQ(progress.OverloadBeginColor, clNavy);
    EXPECT_TRUE(progress.ShowOverload);
    EXPECT_EQ(progress.ShowTextStyle, TcxProgressBarTextStyle::cxtsText);
    EXPECT_EQ(progress.PeakValue, 20);
    EXPECT_EQ(progress.Text, "recherche en cours ...");

    const TcxShellComboBoxProperties& shell = page.folder->Properties;
    EXPECT_FALSE(shell.DropDownSizeable);
    EXPECT_EQ(shell.DropDownWidth, 0);
    EXPECT_EQ(shell.Root.BrowseFolder, TcxBrowseFolder::bfCustomPath);
    EXPECT_EQ(shell.ShowFullPath, TcxShowFullPath::sfpAlways);
    EXPECT_FALSE(shell.StoreRelativePath);
    using O = TcxShellTreeViewOption;
    EXPECT_EQ(shell.TreeViewOptions,
              (TcxShellTreeViewOptions{O::tvoHotTrack, O::tvoShowButtons, O::tvoShowLines, O::tvoShowRoot,
                                       O::tvoShowToolTip}));

    // The two glyph buttons: untick all and tick all, one pixel from their edge.
    EXPECT_EQ(imageList1->Count(), 7);
    const std::pair<TcxWyqButton*, int> glyphs[] = {{page.untickAll, 5}, {page.tickAll, 6}};
    for (const auto& [button, image] : glyphs) {
      EXPECT_EQ(button->Images, imageList1) << button->Name();
      EXPECT_EQ(button->ImageIndex, image) << button->Name();
      EXPECT_EQ(button->Margin, 1) << button->Name();
    }
    TBitmap glyph;
    EXPECT_TRUE(imageList1->GetBitmap(6, glyph));
    EXPECT_EQ(glyph.Width(), 16);
    EXPECT_GE(filesImage->Count(), 1);
    EXPECT_EQ(filesImage->DrawingStyle, TDrawingStyle::dsTransparent);
    EXPECT_EQ(page.up->Picture.Bitmap.Width(), 16);

    const std::vector<TLabel*> labels = page.form->ComponentsOf<TLabel>();
    EXPECT_EQ(labels.size(), 4u);
    for (const TLabel* l : labels) {
      EXPECT_FALSE(l->AutoSize) << l->Name();
      EXPECT_TRUE(l->WordWrap) << l->Name();
    }

    std::vector<std::string> formats;
    for (const auto* item : d.Control<TcxWyqEditRepository>("cxWyqEditRepository1")->Items()) {
      if (auto* amount = dynamic_cast<const TcxEditRepositoryCurrencyItem*>(item)) {
        formats.push_back(amount->Properties.DisplayFormat);
      }
    }
    EXPECT_EQ(formats, (std::vector<std::string>{",0.00 %;-,0.00 %", ",0 €;-,0 €", ",0.00 €;-,0.00 €", ",0.00;-,0.00"}));
    std::set<std::string> styles;
    for (const TcxStyle* style : d.Control<TcxWyqStyleRepository>("cxWyqStyleRepository1")->Styles()) {
      styles.insert(style->Name());
    }
    EXPECT_EQ(styles.count("WyqStyle_L1") + styles.count("WyqStyle_Ln") + styles.count("WyqStyle_L1_nocolor"), 3u);
    EXPECT_EQ(styles.size(), 8u);
  });
}

// The file list reads as it paints, from its background style as the style
// stands now; where the style sets nothing, the list's own colour and font.
// It has one colour and one font: the control the form's component lookup
// gives reads and writes the same.
TEST(SuiviScreenTest, TheFileListReadsItsStyleAsItStands) {
  Host host("/dossiers");
  host.Run([&](TPrBaseForm& d) {
    TcxWyqTreeList* list = Page(d).list;
    TControl* control = d.Control<TControl>("o_NL_FilesTreeList");
    auto* l1 = d.Control<TcxStyle>("WyqStyle_L1");
    ASSERT_TRUE(list && control && l1);
    l1->Color = clWhite;
    l1->TextColor = clBlack;
    EXPECT_EQ(control->Color, clWhite);
    EXPECT_EQ(control->Font.color, clBlack);

    list->Styles.SetBackground(d.Control<TcxStyle>("WyqStyle_L2_nocolor"));  // sets nothing
    EXPECT_EQ(control->Color, clBtnFace);
    EXPECT_EQ(control->Font.color, clBlack);
    EXPECT_FALSE(control->Font.bold);
    list->Styles.SetBackground(d.Control<TcxStyle>("WyqStyle_L0_nocolor"));  // a bold font in navy
    EXPECT_EQ(control->Color, clBtnFace);
    EXPECT_EQ(control->Font.color, clNavy);
    EXPECT_TRUE(control->Font.bold);
    EXPECT_EQ(list->Font.color, clNavy);
    list->Styles.SetBackground(nullptr);
    EXPECT_EQ(control->Font.color, clBlack);
    EXPECT_FALSE(control->Font.bold);

    // Written through either, read the same through both.
    control->Color = 16050141;
    EXPECT_EQ(list->Color, 16050141u);
    list->Font.bold = true;
    EXPECT_TRUE(control->Font.bold);
  });
}

TEST(SuiviScreenTest, AtMostThirtyFilesAreExportedAtOnce) {
  TempFolder folder;
  for (int i = 0; i < 31; ++i) folder.Write("f" + std::to_string(i) + ".qzf", ClientFile("IR", "{" + std::to_string(i) + "}", "E", "R"));
  const struct {
    int ticked;
    std::string exportFolder;
    int dialogs;
    const char* statement;  // its start; null for none
    int kind;
  } cases[] = {
      {31, "", 0, "Vous pouvez exporter un nombre maximum de 30 dossiers en même temps. Vous avez sélectionné : 31 dossiers.", 3},
      {30, "", 1, nullptr, 0},
      {30, folder.path() + "/absent/exports", 0, "boost::filesystem::create_directory", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticked);
    Host host(folder.path());
    host.SaveAs(folder.path() + "/sortie.xml");
    if (!c.exportFolder.empty()) SetChaineDansVestraREF(57, c.exportFolder);
    host.Run([&](TPrBaseForm& d) {
      Page page(d);
      page.SearchAll();
      page.tickAll->Click();
      EXPECT_TRUE(page.exporter->Enabled);
      if (c.ticked == 30) page.Tick(page.list->Value(0, 0), false);
      page.exporter->Click();
    });
    EXPECT_EQ(host.dialogs, c.dialogs);
    if (c.statement == nullptr) {
      EXPECT_TRUE(wyq::misc::Statements().empty());
      EXPECT_EQ(Exported(ReadFile(folder.path() + "/sortie.xml")).StudyCount(), 30);
    } else {
      ASSERT_EQ(wyq::misc::Statements().size(), 1u);
      EXPECT_EQ(wyq::misc::Statements()[0].text.rfind(c.statement, 0), 0u) << wyq::misc::Statements()[0].text;
      EXPECT_EQ(wyq::misc::Statements()[0].kind, c.kind);
      EXPECT_EQ(wyq::misc::Statements()[0].title, "Vestra Patrimoine");
    }
  }
}

// A list longer than a 16-bit row number counts, as a search of a firm's
// whole client share gives: the row the user ticks in the grid is the file
// ticked, shown ticked and exported, wherever it stands.
TEST(SuiviScreenTest, TheRowTickedIsTheFileExportedAtAnyCount) {
  constexpr int kFiles = 65540;
  TempFolder searched, others;
  const std::string target = others.path() + "/sortie.xml";
  // Real client files at the rows ticked and at those a 16-bit number
  // would reach instead; the other rows name files that are never read.
  const auto client = [](const TempFolder& folder, int row) {
    const std::string n = std::to_string(row);
    return folder.Write(n + ".qzf", ClientFile("IR", "{" + n + "}", "Étude " + n, "R" + n));
  };
  client(searched, 0);
  std::vector<std::string> more;  // rows 1 on
  for (int row = 1; row < kFiles; ++row) more.push_back("/dossiers/f" + std::to_string(row) + ".qzf");
  for (const int row : {1, 40000, 65535, 65536, 65539}) more[static_cast<size_t>(row - 1)] = client(others, row);
  Host host(searched.path());
  host.SaveAs(target);
  host.Run([&](TPrBaseForm& d) {
    Page page(d);
    page.search->Click();
    ASSERT_TRUE(Page::FollowSearch());
    ASSERT_EQ(host.Model().Files().size(), 1u);
    // What a search of a whole client share appends after it.
    host.Model().FoundFiles()->insert(host.Model().FoundFiles()->end(), more.begin(), more.end());
    page.untickAll->Click();  // one unticked state per file, the page refreshed
    ASSERT_EQ(page.list->Count(), kFiles);
    page.list->UserCheck(40000, 1, true);
    page.list->UserCheck(65536, 1, true);
    page.list->UserCheck(65539, 1, true);
    page.list->UserCheck(65539, 1, false);
    EXPECT_TRUE(page.exporter->Enabled);
    page.list->UserFocus(1);  // the page refreshed from the model
    for (const int row : {0, 1, 40000, 65535, 65536, 65539}) {
      EXPECT_EQ(page.list->Value(row, 1), row == 40000 || row == 65536 ? "1" : "0") << row;
    }
    page.exporter->Click();
  });
  ASSERT_EQ(host.dialogs, 1);
  Exported doc(ReadFile(target));
  std::set<std::string> names;
  QMX_mapping::Cresultat_vestra_etudes_type etudes = doc.response.Getresultat_vestra_suivi_etudes().Getetudes();
  for (int i = 0; i < etudes.GetetudeCount(); ++i) names.insert(static_cast<std::string>(etudes.GetetudeAt(i).Getnom()));
  EXPECT_EQ(names, (std::set<std::string>{"Étude 40000", "Étude 65536"}));
}

// While the binding checks its values, a household of an income-tax study
// without GUID stops the export before the save dialog: its identifier, of
// no character, is refused; the refusal is shown and nothing is written. A
// study of another type gets new household GUIDs and is exported.
TEST(SuiviScreenTest, AnIncomeTaxHouseholdWithoutGuidStopsTheExportAndIsShown) {
  TempFolder folder;
  const struct {
    const char* type;
    int dialogs;
    bool refused;
  } cases[] = {{"IR", 0, true}, {"Patrimoine", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string target = folder.path() + "/sortie_" + c.type + ".xml";
    TempFolder files;
    files.Write("a.qzf", ClientFile(c.type, "{E}", "Sans foyer", "R", {"foyer=", "2042.SALAIRES_V=5"}));
    Host host(files.path());
    host.SaveAs(target);
    host.Run([&](TPrBaseForm& d) {
      Page page(d);
      page.SearchAll();
      page.tickAll->Click();
      page.exporter->Click();
      EXPECT_TRUE(d.IsOpen());
    });
    EXPECT_EQ(host.dialogs, c.dialogs);
    if (c.refused) {
      ASSERT_EQ(wyq::misc::Statements().size(), 1u);
      EXPECT_EQ(wyq::misc::Statements()[0].text, "Validation error");
      EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
      EXPECT_FALSE(fs::exists(target));
    } else {
      EXPECT_TRUE(wyq::misc::Statements().empty());
      Exported doc(ReadFile(target));
      QMX_mapping::Cresultat_vestra_donneesIR_type household =
          doc.response.Getresultat_vestra_suivi_etudes().Getetudes().GetetudeAt(0).GetdonneesIRs().GetdonneesIRAt(0);
      EXPECT_FALSE(static_cast<std::string>(household.Getid()).empty());
    }
  }
}

TEST(SuiviScreenTest, ChangingFolderClearsTheListAndOneFolderUpCutsTheLastPart) {
  TempFolder folder;
  const std::string a = folder.Write("a.qzf", "x");
  Host host(folder.path());
  host.Run([&](TPrBaseForm& d) {
    Page page(d);
    page.SearchAll();
    page.Tick(a, true);
    ASSERT_TRUE(page.exporter->Enabled);
    page.folder->SetPath(folder.path() + "/autre");
    EXPECT_EQ(host.Model().GetFolder(), folder.path() + "/autre");
    EXPECT_EQ(page.list->Count(), 0);
    EXPECT_TRUE(page.exporter->Enabled);  // left as it was
    EXPECT_FALSE(page.tickAll->Enabled);

    const std::pair<const char*, const char*> ups[] = {
        {"/a/b", "/a/"}, {"/a/b/", "/a/b/"}, {"C:\\a\\b", "C:\\a\\"}, {"sans", "sans"}};
    for (const auto& [from, to] : ups) {
      page.folder->SetPath(from);
      page.up->Click();
      EXPECT_EQ(page.folder->Path(), to) << from;
      EXPECT_EQ(host.Model().GetFolder(), to);
    }
  });
}

TEST(SuiviScreenTest, StoppedSearchIsJoinedAndClosingTheDialogJoinsARunningOne) {
  TempFolder folder;
  std::set<std::string> written;
  for (int i = 0; i < 200; ++i) {
    written.insert(folder.Write("d" + std::to_string(i % 20) + "/s/f" + std::to_string(i) + ".qzf", "x"));
  }
  // However far the worker went before it stopped, the list holds client
  // files of the folder, each once.
  auto foundOnce = [&written](const std::vector<std::string>& files) {
    const std::set<std::string> distinct(files.begin(), files.end());
    EXPECT_EQ(distinct.size(), files.size());
    for (const std::string& file : files) EXPECT_EQ(written.count(file), 1u) << file;
  };
  Host host(folder.path());
  host.Run([&](TPrBaseForm& d) {
    Page page(d);
    page.search->Click();
    page.stop->Click();
    EXPECT_FALSE(page.stop->Enabled);
    EXPECT_TRUE(page.search->Enabled);
    // The stop refreshes the page; the worker, told to stop, may still add
    // the file it was handling, which the joining call does not show.
    const int shown = page.list->Count();
    EXPECT_EQ(shown, static_cast<int>(host.Model().Files().size()));
    EXPECT_TRUE(Application()->DoIdle());  // the next idle call joins
    EXPECT_FALSE(SearchFollowed());
    foundOnce(host.Model().Files());
    EXPECT_EQ(page.list->Count(), shown);
    EXPECT_LE(host.Model().Files().size(), static_cast<size_t>(shown) + 1);
    page.search->Click();
    EXPECT_TRUE(SearchFollowed());
    // The user closes the window while the search runs.
    EXPECT_TRUE(d.getFormView()->Close());
    EXPECT_FALSE(d.IsOpen());
  });
  EXPECT_EQ(Application()->OnIdle, nullptr);
  foundOnce(host.Model().Files());
}

TEST(SuiviScreenTest, TheDialogFrame) {
  Host host("/dossiers");
  SetChaineDansVestraREF(51, "suivi.chm");
  TWyqCxVclConfig::setHelpFile("hote.chm");
  host.Run([&](TPrBaseForm& d) {
    // Showing the page ran its model's selection and loads through the host's invoker.
    EXPECT_GT(host.invoker.Executed(), 0);
    EXPECT_EQ(TWyqCxVclConfig::getHelpFile(), "suivi.chm");
    EXPECT_EQ(d.getHelpContext(), 13016);
    // The library's file name as the loader names it, whatever version its file carries.
    EXPECT_EQ(d.getCinematicManager()->getScreenDllName(), "libvtqstudies.so");
    // The sequencer made its list when it was built.
    const std::vector<TScreenInformation>& screens = d.getCinematicManager()->getScreenList();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].titre, "Suivi Etudes");
    EXPECT_EQ(screens[0].id, 12500);
    EXPECT_EQ(screens[0].etat, ENUM_STATE{1});
    EXPECT_EQ(screens[0].famille, ENUM_FAMILLE_ECRANS{17});
    EXPECT_EQ(d.getFormView()->ClientWidth, 573);
    // The bar keeps the width the framework gave it; its second button stands
    // 180 pixels left of its right edge.
    auto* bar = dynamic_cast<TPrManagementButtons*>(d.Children()[1].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->getButtonsView()->Width, 573);
    EXPECT_FALSE(bar->getButtonsView()->BoutonOk()->Visible);
    EXPECT_EQ(bar->getButtonsView()->BoutonAnnuler()->Left, bar->getButtonsView()->Width - 180);
    auto* page = dynamic_cast<TPrSuiviEtudes*>(d.Children()[0].get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getAnneeFiscale(), -1);
    EXPECT_EQ(page->GetHelpText(2), "");
    TxFactorySuiviEtudes factory;
    EXPECT_FALSE(factory.create(1, page->getPanel(), page));
  });
  EXPECT_EQ(TWyqCxVclConfig::getHelpFile(), "hote.chm");

  // A page over another model forwards nothing.
  TInfoFramework info;
  TModelAbstract other(&info);
  TPrSuiviEtudes page(nullptr, nullptr, &other, &host.invoker, nullptr);
  page.SetFolder("/x");
  EXPECT_EQ(page.GetFolder(), "");
  EXPECT_EQ(page.FoundFiles(), nullptr);
  EXPECT_FALSE(page.HasTickedFiles());
  page.ExportTickedFiles();
  EXPECT_EQ(host.dialogs, 0);
}

}  // namespace
