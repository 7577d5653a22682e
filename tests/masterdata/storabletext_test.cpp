// Texts the files can keep: on every master-data screen that saves a text, a
// character Windows-1256 lacks is refused at the save with the characters
// named and the focus on the box, every file unchanged; the euro sign, the
// Arabic decimal and thousands separators are stored as the file keeps them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host_support.h"
#include "masterdata/categories.h"
#include "masterdata/customers.h"
#include "masterdata/itemcard.h"
#include "masterdata/suppliers.h"
#include "store/text.h"

namespace zandrel::testing {
namespace {

struct TypedCase {
    const char* typed;
    const char* unkept;  // the characters a refusal names; empty: stored
    const char* stored;  // the field's first bytes when stored
};

const TypedCase kTypedCases[] = {
    {"سبب € 中", "中", ""}, {"دفعة 😀", "😀", ""},    {"中 و 😀 و 中", "中 😀", ""},
    {"١٫٥", "", "1.5"},     {"١٬٢٠٠", "", "1,200"}, {"€ ٥", "", "\x80 5"},
};

// One box of one screen: `save` types `text` into it over an otherwise sound
// screen and saves; `stored` gives the bytes of the field it went to.
struct TextBox {
    const char* screen;
    const char* control;
    std::function<void(const std::string& text)> save;
    std::function<std::string()> stored;
};

template <std::size_t N>
std::string bytesOf(const FixedText<N>& text) {
    return std::string(reinterpret_cast<const char*>(text.bytes.data()), N);
}

class StorableTextTest : public MasterDataTest {
protected:
    void SetUp() override { addCategory(40, "ألبان"); }

    std::vector<TextBox> boxes() {
        const auto category = [this] { return last<CategoryRecord>(DataFile::Categories); };
        const auto supplier = [this] { return last<PartyRecord>(DataFile::Suppliers); };
        const auto customer = [this] { return last<PartyRecord>(DataFile::Customers); };
        const auto item = [this] { return last<ItemRecord>(DataFile::Items); };
        const auto categories = [this](const std::string& nx) {
            screen<CategoriesScreen>([&](CategoriesScreen& s) {
                s.load();
                s.fa = std::to_string(100 + store->recordCount(DataFile::Categories));
                s.nx = nx;
                s.save();
            });
        };
        const auto suppliers = [this](const std::string& nx, const std::string& rx3) {
            screen<SuppliersScreen>([&](SuppliersScreen& s) {
                s.load();
                s.nx = nx;
                s.rx[3] = rx3;
                s.save();
            });
        };
        const auto customers = [this](const std::string& nx, const std::string& rx) {
            screen<CustomersScreen>([&](CustomersScreen& s) {
                s.load();
                s.nx = nx;
                s.rx = rx;
                s.save();
            });
        };
        const auto card = [this](const std::string& name, const std::string& dem) {
            screen<ItemCardScreen>([&](ItemCardScreen& s) {
                s.load();
                s.no = "7";
                s.coIndex = 1;
                s.nx[0] = name;
                s.dem = dem;
                s.save();
            });
        };
        return {
            {"Form24", "nx", [=](const std::string& t) { categories(t); }, [=] { return bytesOf(category().name); }},
            {"Form7", "nx", [=](const std::string& t) { suppliers(t, "بقالة"); },
             [=] { return bytesOf(supplier().name); }},
            {"Form7", "rx(3)", [=](const std::string& t) { suppliers("النور", t); },
             [=] { return bytesOf(supplier().details[3]); }},
            {"Form19", "nx", [=](const std::string& t) { customers(t, "جدة"); },
             [=] { return bytesOf(customer().name); }},
            {"Form19", "rx", [=](const std::string& t) { customers("النور", t); },
             [=] { return bytesOf(customer().details[0]); }},
            {"Form6", "nx(0)", [=](const std::string& t) { card(t, ""); }, [=] { return bytesOf(item().names[0]); }},
            {"Form6", "dem", [=](const std::string& t) { card("حليب", t); }, [=] { return bytesOf(item().notes); }},
        };
    }

    template <class R>
    R last(DataFile file) {
        return read<R>(file, store->recordCount(file));
    }

    // A fresh screen of type S for each case, so that no case sees another's.
    template <class S>
    void screen(const std::function<void(S&)>& use) {
        S s{*store, context, host};
        use(s);
    }
};

TEST_F(StorableTextTest, ATextTheFileCannotKeepIsRefusedAndTheOthersAreStoredAsItKeepsThem) {
    for (const TextBox& box : boxes()) {
        for (const TypedCase& c : kTypedCases) {
            SCOPED_TRACE(std::string(box.screen) + " " + box.control + " " + c.typed);
            host.forget();
            const auto before = allFiles();
            box.save(c.typed);
            if (*c.unkept) {
                EXPECT_EQ(host.messages, std::vector<std::string>{kUnkeptTextMessage + std::string(c.unkept)});
                EXPECT_EQ(host.focus(), box.control);
                EXPECT_EQ(allFiles(), before);
            } else {
                EXPECT_TRUE(host.messages.empty());
                EXPECT_EQ(box.stored().substr(0, std::strlen(c.stored)), c.stored);
            }
        }
    }
}

}  // namespace
}  // namespace zandrel::testing
