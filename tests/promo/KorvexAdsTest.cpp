// Parsing the configuration documents: what each kind sets, what bad values leave alone.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "promo/AGameUtils.h"
#include "promo/AdIDs.h"
#include "promo/KorvexAds.h"
#include "promo/Korvexlocal.h"
#include "promo/MiniADdIcon_script.h"
#include "promo/StringCipher.h"

using namespace BrindleAdSdk;

namespace {
// Checks how configuration documents change the promotion state, which lives in statics of several
// classes. Plain documents go in through temp_parsingxml or setDataObj, while init takes them
// encrypted, as they arrive from the network. Korvexlocal::xmltype holds the current step, going
// from Local to AGlobal to Global, and what a document may change depends on it. The statics
// outlive a test, so SetUp resets them and sets a known pass phrase.
struct KorvexAdsTest : ::testing::Test {
  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    KorvexAds::reset();
    Korvexlocal::reset();
    AGameUtils::MORE_APPS_DN.clear();
    AGameUtils::Cipher_Passwords = "Test0Pass0Phrase";
  }
  void TearDown() override {
    KorvexAds::reset();
    Korvexlocal::reset();
  }
};

std::string ids(const std::string& attributes) { return "<Ads><IDs " + attributes + "/></Ads>"; }
// The usual starting point of the tests: two packages, a name and both addresses, with the step
// left at AGlobal after parsing.
const std::string kLocal = ids(R"(NativePopupCount="2" Package1="http://h/a/com.x.one.png" Package2="https://h/com.x.two.png" DN="Dev" UR="http://h/global" AUR="http://h/account")");
}  // namespace

TEST_F(KorvexAdsTest, LocalDocumentSetsTheListTheNameAndBothAddressesAndMovesToTheAccountStep) {
  KorvexAds::temp_parsingxml(kLocal);
  EXPECT_EQ(KorvexAds::arlist, (std::vector<std::string>{"http://h/a/com.x.one.png", "https://h/com.x.two.png"}));
  EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Dev");
  EXPECT_EQ(KorvexAds::UR, "http://h/global");
  EXPECT_EQ(KorvexAds::AUR, "http://h/account");
  EXPECT_EQ(Korvexlocal::xmltype, XML::AGlobal);
  EXPECT_EQ(AdIDs::NativePopupCount, 2);
}

TEST_F(KorvexAdsTest, MissingPackagesAreSkippedAndAbsentCountMeansNone) {
  // The count of 3 makes Package1 to Package3 the ones looked for. Package2 is absent, so the list
  // has two entries in order and no gap.
  KorvexAds::temp_parsingxml(ids(R"(NativePopupCount="3" Package1="http://h/com.a.png" Package3="http://h/com.c.png" DN="" UR="" AUR="")"));
  EXPECT_EQ(KorvexAds::arlist, (std::vector<std::string>{"http://h/com.a.png", "http://h/com.c.png"}));
  // Set back by hand, so that the second document is read as a local one too.
  Korvexlocal::xmltype = XML::Local;
  // Without a count nothing is read, not even Package1, and the list from the first document is
  // emptied.
  KorvexAds::temp_parsingxml(ids(R"(Package1="http://h/com.a.png" DN="" UR="" AUR="")"));
  EXPECT_TRUE(KorvexAds::arlist.empty());
  EXPECT_EQ(AdIDs::NativePopupCount, 0);
}

TEST_F(KorvexAdsTest, AccountDocumentReplacesTheListOnlyAndMovesToTheGlobalStep) {
  KorvexAds::temp_parsingxml(kLocal);
  // The step is AGlobal here, so only the list is taken. The name and the address in this document
  // differ from the local ones to show that they are ignored.
  KorvexAds::init(StringCipher::Encrypt(ids(R"(NativePopupCount="1" Package1="http://h/com.acc.png" DN="Other" UR="http://evil/" AUR="")"),
                                        AGameUtils::Cipher_Passwords));
  EXPECT_EQ(KorvexAds::arlist, (std::vector<std::string>{"http://h/com.acc.png"}));
  EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Dev");
  EXPECT_EQ(KorvexAds::UR, "http://h/global");
  EXPECT_EQ(Korvexlocal::xmltype, XML::Global);
  EXPECT_EQ(KorvexAds::isadIDS_loadcounter, 0);
}

TEST_F(KorvexAdsTest, BadDocumentsChangeNothingTheyShouldNot) {
  struct Case {
    const char* what;
    std::string fetched;  // as it arrives from the network
  };
  // The last two cases use the right pass phrase, so they decrypt properly and fail only when the
  // text is parsed.
  const std::string pass = AGameUtils::Cipher_Passwords;
  const Case cases[] = {
      {"wrong pass phrase", StringCipher::Encrypt(ids(R"(NativePopupCount="1" Package1="http://h/com.z.png")"), "Other0Pass0Phras")},
      {"not Base64", "<html>hello</html>"},
      {"broken XML", StringCipher::Encrypt("<Ads><IDs NativePopupCount=\"1\" Package1=\"http://h/com.z.png\"", pass)},
      {"not XML", StringCipher::Encrypt("just words", pass)},
  };
  for (const Case& c : cases) {
    KorvexAds::reset();
    Korvexlocal::reset();
    // Each case starts from the local document again, so there are known values that a bad
    // document could damage.
    KorvexAds::temp_parsingxml(kLocal);
    // A copy, because the list itself is a static that init may change.
    const auto before = KorvexAds::arlist;
    KorvexAds::init(c.fetched);
    EXPECT_EQ(KorvexAds::arlist, before) << c.what;
    EXPECT_EQ(KorvexAds::UR, "http://h/global") << c.what;
    EXPECT_EQ(KorvexAds::AUR, "http://h/account") << c.what;
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Dev") << c.what;
    // The start-up still moves on to the global document.
    EXPECT_EQ(Korvexlocal::xmltype, XML::Global) << c.what;
  }
}

TEST_F(KorvexAdsTest, AddressesThatAreNotWebAddressesAreRefused) {
  KorvexAds::temp_parsingxml(kLocal);
  // In this step a document may set the name and the addresses as well, unlike in the account
  // step.
  Korvexlocal::xmltype = XML::Global;
  // The raw string needs the delimiter x because the text contains )" after alert(1, which would
  // otherwise end it early.
  KorvexAds::setDataObj(ids(R"x(NativePopupCount="4" Package1="file:///etc/passwd" Package2="http://h/com.ok.png" Package3="javascript:alert(1)" Package4="ftp://h/com.f.png" DN="D2" UR="file:///etc/shadow" AUR="https://h/acc2")x"));
  EXPECT_EQ(KorvexAds::arlist, (std::vector<std::string>{"http://h/com.ok.png"}));
  // Each address is judged on its own: UR is refused and keeps its old value, while AUR is
  // replaced.
  EXPECT_EQ(KorvexAds::UR, "http://h/global");
  EXPECT_EQ(KorvexAds::AUR, "https://h/acc2");
  EXPECT_EQ(AGameUtils::MORE_APPS_DN, "D2");
}

TEST_F(KorvexAdsTest, AnAbsurdCountIsCutAndAMissingAddressKeepsTheOldOnes) {
  // The count is cut to the limit before it is stored. Only Package1 exists, so the list still has
  // a single entry.
  KorvexAds::temp_parsingxml(ids(R"(NativePopupCount="2000000000" Package1="http://h/com.a.png" DN="D" UR="" AUR="")"));
  EXPECT_EQ(AdIDs::NativePopupCount, KorvexAds::kMaxPromotedApps);
  EXPECT_EQ(KorvexAds::arlist.size(), 1u);
  // Both resets are needed to get back to empty addresses and the Local step before the second
  // half.
  KorvexAds::reset();
  Korvexlocal::reset();
  KorvexAds::temp_parsingxml(ids(R"(NativePopupCount="1" Package1="http://h/com.a.png" DN="D" UR="http://h/g")"));
  // No AUR: the addresses are not taken and the start-up does not move on.
  EXPECT_EQ(KorvexAds::UR, "");
  EXPECT_EQ(Korvexlocal::xmltype, XML::Local);
}

TEST_F(KorvexAdsTest, PackageIdOfAnIconAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/icons/com.example.game.png", "com.example.game"},
      {"com.example.game", "com.example.game"},
      {"http://host/noext", "http://host/noext"},
      {"http://host.example/noext", "noext"},
      {"no-slash-or-dot", "no-slash-or-dot"},
      {"http://h/a.b/../../evil.png", "evil"},
  };
  for (auto [address, id] : cases) {
    EXPECT_EQ(KorvexAds::GetProductName(address), id) << address;
    // The icon script has a method of its own for this, and both must give the same id for an
    // address.
    EXPECT_EQ(MiniADdIcon_script::GetProductName(address), KorvexAds::GetProductName(address)) << address;
  }
}
