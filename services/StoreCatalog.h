#pragma once
// The products the store sells (content/config/products.json): each id, whether
// it is bought once for good (ad removal) or again and again (coin packs), and
// the terms of its title and price in content/texts. The grants are not here:
// what a product gives is the game's business (flow/IAPManger), not the store's.

#include <string>
#include <string_view>
#include <vector>

namespace plimo {

struct StoreProduct {
    std::string id;
    bool consumable = true;  // false: owned for good, and given back by a restore
    std::string titleTerm;
    std::string priceTerm;
};

struct StoreCatalog {
    static constexpr size_t MAX_PRODUCTS = 64;
    std::vector<StoreProduct> products;

    const StoreProduct* Find(std::string_view id) const;
    // Reads a catalog; a damaged entry is left out with its reason in
    // `problems` ("products.json: products[2].type: ..."), the rest is kept.
    // A document that cannot be read at all gives an empty catalog.
    static StoreCatalog Parse(std::string_view text, const std::string& file, std::vector<std::string>& problems);
    static StoreCatalog Load(const std::string& path, std::vector<std::string>& problems);
};

}  // namespace plimo
