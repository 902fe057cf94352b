/*
 * Turns the product list's JSON text into a catalog searched by id. Load reads the file and hands
 * its text to Parse, which checks the document first and then each entry in turn. Reasons for
 * whatever is refused are appended to the caller's `problems`, so neither function reports failure
 * through its result.
 */
#include "services/StoreCatalog.h"

#include "host/FieldReader.h"

namespace plimo {

// The pointer aims into `products`, so it holds only while that vector is neither changed nor
// destroyed.
const StoreProduct* StoreCatalog::Find(std::string_view id) const {
    for (const StoreProduct& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

StoreCatalog StoreCatalog::Parse(std::string_view text, const std::string& file, std::vector<std::string>& problems) {
    StoreCatalog c;
    host::FieldReader r(file);
    nlohmann::json doc;
    if (!r.ParseObject(text, doc) || !r.KnownFields(doc, "", {"products"})) {
        problems.push_back(r.Error());
        return c;
    }
    const nlohmann::json* list = host::FieldReader::Find(doc, "products");
    if (!list || !r.IsList(*list, "products", MAX_PRODUCTS)) {
        // A missing list skips IsList, so the reason has to be set here.
        if (!list) r.Fail("products", "is missing");
        problems.push_back(r.Error());
        return c;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        r.Clear();
        const std::string at = host::FieldReader::Item("products", i);
        const nlohmann::json& item = (*list)[i];
        StoreProduct p;
        std::string type;
        // The checks stop at the first failure, so an entry adds at most one problem.
        if (!r.IsObject(item, at) || !r.KnownFields(item, at, {"id", "type", "title", "price"}) ||
            !r.String(item, at, "id", p.id, 64, true) ||
            !r.OneOf(item, at, "type", type, {"consumable", "nonConsumable"}, true) ||
            !r.String(item, at, "title", p.titleTerm, 128, true) || !r.String(item, at, "price", p.priceTerm, 128, true)) {
            problems.push_back(r.Error());
            continue;
        }
        // Only kept entries are searched: if products[0] is damaged, products[1] with the same id
        // is still accepted.
        if (c.Find(p.id)) {
            r.Fail(host::FieldReader::Join(at, "id"), "'" + p.id + "' is listed twice; the first is kept");
            problems.push_back(r.Error());
            continue;
        }
        p.consumable = type == "consumable";
        c.products.push_back(std::move(p));
    }
    return c;
}

StoreCatalog StoreCatalog::Load(const std::string& path, std::vector<std::string>& problems) {
    std::string text, why;
    if (!host::ReadContentFile(path, text, why)) {
        problems.push_back(path + ": " + why);
        return {};
    }
    return Parse(text, path, problems);
}

}  // namespace plimo
