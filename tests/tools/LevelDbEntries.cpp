// Prints the entries of a LevelDB folder as the web engine left it, one "key<TAB>value" line each,
// bytes outside printable ASCII shown as '.'. It reads a copy, so the engine's open database is
// never touched, and it reads each file of the copy on its own, as LevelDB's recovery does, so it
// needs no key order: the engine's IndexedDB files keep an order of their own that no other
// program knows. What the manifest names is read; the newest write of a key decides.

#include <leveldb/env.h>
#include <leveldb/iterator.h>
#include <leveldb/options.h>
#include <leveldb/table.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A deletion is kept like any other write, so that it can hide an older value met later in another
// file.
struct Write {
    std::uint64_t sequence = 0;
    bool deletion = false;
    std::string value;
};

// Every key's newest write, whichever file holds it.
std::map<std::string, Write> newest;

// Files may be read in any order, because the sequence number alone decides. A new entry starts at
// 0, so the first write of a key is always taken; with equal numbers, as when a log and a table
// hold the same write, the later call wins.
void note(std::string key, std::uint64_t sequence, bool deletion, std::string value) {
    auto& entry = newest[std::move(key)];
    if (sequence >= entry.sequence)
        entry = Write{sequence, deletion, std::move(value)};
}

// Takes values off the front of a byte range. It only views the bytes, so their owner must outlive
// it. After a failed varint or slice some bytes may already be gone, so callers give up on that
// range.
struct Reader {
    std::string_view rest;

    // Seven bits a byte, lowest first, with the top bit set while more follow: 0xAC 0x02 gives 44
    // + (2 << 7) = 300. Fails when the bytes run out or the tenth byte still asks for more.
    bool varint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64 && !rest.empty(); shift += 7) {
            const auto byte = static_cast<unsigned char>(rest.front());
            rest.remove_prefix(1);
            value |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    // Little-endian whatever the machine: 0x01 0x02 gives 1 + (2 << 8) = 513. When too few bytes
    // are left, nothing is taken.
    bool fixed(std::uint64_t& value, int bytes) {
        if (rest.size() < std::size_t(bytes))
            return false;
        value = 0;
        for (int n = 0; n < bytes; ++n)
            value |= std::uint64_t(static_cast<unsigned char>(rest[std::size_t(n)])) << (8 * n);
        rest.remove_prefix(std::size_t(bytes));
        return true;
    }
    // A varint length followed by that many bytes, which are copied out, so the value does not
    // depend on the view.
    bool slice(std::string& value) {
        std::uint64_t size = 0;
        if (!varint(size) || rest.size() < size)
            return false;
        value.assign(rest.substr(0, size));
        rest.remove_prefix(size);
        return true;
    }
};

// A file that cannot be opened reads as empty, which callers treat as holding nothing.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a file in LevelDB's log format (write-ahead logs and the manifest); a torn record
// at the end, as a kill leaves it, ends the list.
std::vector<std::string> logRecords(const fs::path& path) {
    constexpr std::size_t block = 32768;
    constexpr std::size_t header = 7;
    const std::string bytes = readWhole(path);
    std::vector<std::string> records;
    std::string pending;
    for (std::size_t at = 0; at + header <= bytes.size();) {
        // A record header never straddles two blocks; fewer than 7 bytes at a block's end are
        // padding. At 32764, 4 bytes are left, so reading goes on at 32768.
        const std::size_t left = block - at % block;
        if (left < header) {
            at += left;
            continue;
        }
        // The header is 4 bytes of checksum, 2 of length with the low byte first, and 1 of type.
        const std::size_t length = static_cast<unsigned char>(bytes[at + 4]) |
                                   (std::size_t(static_cast<unsigned char>(bytes[at + 5])) << 8);
        const int type = static_cast<unsigned char>(bytes[at + 6]);
        // Type 0 marks space set aside but not written; a length running past the file is a record
        // cut off while being written.
        if (type == 0 || at + header + length > bytes.size())
            break;
        const std::string_view data(bytes.data() + at + header, length);
        at += header + length;
        // Type 1 is a whole record. One too large for its block comes as a first piece (2), middle
        // pieces (3) and a last piece (4), and is listed only once the last has arrived.
        if (type == 1) {
            records.emplace_back(data);
        } else if (type == 2) {
            pending.assign(data);
        } else if (type == 3) {
            pending.append(data);
        } else if (type == 4) {
            pending.append(data);
            records.push_back(std::move(pending));
            // A moved-from string has no certain content, so it is emptied before the next record
            // uses it.
            pending.clear();
        }
    }
    return records;
}

void readLog(const fs::path& path) {
    for (const std::string& record : logRecords(path)) {
        Reader batch{record};
        std::uint64_t sequence = 0;
        std::uint64_t count = 0;
        // A write batch opens with 8 bytes of sequence and 4 of count; a shorter record holds no
        // writes.
        if (!batch.fixed(sequence, 8) || !batch.fixed(count, 4))
            continue;
        // The batch stores only its first sequence number and each write takes the next: a start
        // of 100 with 3 writes gives 100, 101 and 102.
        for (std::uint64_t n = 0; n < count && !batch.rest.empty(); ++n, ++sequence) {
            const char tag = batch.rest.front();
            batch.rest.remove_prefix(1);
            std::string key;
            std::string value;
            // Tag 1 is a put, with a key and a value; a deletion has the key alone. If a piece is
            // missing, the writes already noted from this batch stay.
            if (!batch.slice(key) || (tag == 1 && !batch.slice(value)))
                break;
            note(std::move(key), sequence, tag != 1, std::move(value));
        }
    }
}

// Notes the entries of one table and returns false if it cannot be opened or the walk ends in an
// error; entries noted before the error stay.
bool readTable(const fs::path& path) {
    leveldb::RandomAccessFile* file = nullptr;
    if (!leveldb::Env::Default()->NewRandomAccessFile(path.string(), &file).ok())
        return false;
    // Table::Open does not take over the file, which must outlive the table, as the table must
    // outlive its iterator. Declared in this order, they are destroyed in reverse.
    std::unique_ptr<leveldb::RandomAccessFile> owned(file);
    leveldb::Table* table = nullptr;
    if (!leveldb::Table::Open(leveldb::Options(), file, fs::file_size(path), &table).ok())
        return false;
    std::unique_ptr<leveldb::Table> ownedTable(table);
    // Walked from its first entry on, which compares no keys.
    std::unique_ptr<leveldb::Iterator> entries(table->NewIterator(leveldb::ReadOptions()));
    for (entries->SeekToFirst(); entries->Valid(); entries->Next()) {
        const leveldb::Slice internal = entries->key();
        if (internal.size() < 8)
            continue;
        // A stored key ends in 8 bytes holding the sequence shifted left by 8 with the kind in the
        // low byte. A trailer of 0x501 means sequence 5, kind 1, a value.
        Reader trailer{std::string_view(internal.data() + internal.size() - 8, 8)};
        std::uint64_t tag = 0;
        trailer.fixed(tag, 8);
        note(std::string(internal.data(), internal.size() - 8), tag >> 8, (tag & 0xff) != 1,
             entries->value().ToString());
    }
    // Valid also turns false on a read error, so only the status tells a finished walk from a
    // broken one.
    return entries->status().ok();
}

struct Live {
    std::set<std::uint64_t> tables;
    std::uint64_t logNumber = 0;
    std::uint64_t previousLog = 0;
};

// The tables and logs the current manifest names; none when there is no readable manifest.
std::optional<Live> live(const fs::path& folder) {
    std::string current = readWhole(folder / "CURRENT");
    // CURRENT holds the manifest's file name and a line feed, which must go before the name is
    // used as a path.
    while (!current.empty() && (current.back() == '\n' || current.back() == '\r'))
        current.pop_back();
    if (current.empty() || !fs::exists(folder / current))
        return std::nullopt;
    Live found;
    // Each record is a change to the state left by those before it, so they are applied in file
    // order, and a later log number replaces an earlier one.
    for (const std::string& record : logRecords(folder / current)) {
        Reader edit{record};
        std::uint64_t tag = 0;
        while (!edit.rest.empty() && edit.varint(tag)) {
            std::uint64_t level = 0;
            std::uint64_t number = 0;
            std::uint64_t size = 0;
            std::string text;
            std::string other;
            bool ok = true;
            // Fields carry no overall length, so even unused ones must be read to reach the next,
            // and an unknown tag ends the record.
            switch (tag) {
            case 1:
                ok = edit.slice(text);
                break;
            case 2:
                ok = edit.varint(found.logNumber);
                break;
            case 3:
            case 4:
                ok = edit.varint(number);
                break;
            case 5:
                ok = edit.varint(level) && edit.slice(text);
                break;
            case 6:
                ok = edit.varint(level) && edit.varint(number);
                // Order counts here: a table moved to another level is erased and then inserted
                // under the same number, and must end up in the set.
                found.tables.erase(number);
                break;
            case 7:
                ok = edit.varint(level) && edit.varint(number) && edit.varint(size) && edit.slice(text) &&
                     edit.slice(other);
                found.tables.insert(number);
                break;
            case 9:
                ok = edit.varint(found.previousLog);
                break;
            default:
                ok = false;
            }
            if (!ok)
                break;
        }
    }
    return found;
}

// Keeps only names whose stem is all digits: "000010.ldb" gives 10, while CURRENT, LOCK and
// MANIFEST files give nothing and are passed over.
std::optional<std::uint64_t> fileNumber(const fs::path& path) {
    const std::string stem = path.stem().string();
    if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(stem);
}

std::string shown(const std::string& bytes) {
    std::string text = bytes;
    for (char& c : text)
        if (c < 0x20 || c > 0x7e)
            c = '.';
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LEVELDB-FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code error;
    const fs::path copy = fs::temp_directory_path() / ("leveldb-entries-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so that old files do not mix
    // with the new copy.
    fs::remove_all(copy, error);
    fs::copy(argv[1], copy, fs::copy_options::recursive, error);
    if (error) {
        std::fprintf(stderr, "cannot copy %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const std::optional<Live> named = live(copy);
    bool complete = true;
    for (const auto& entry : fs::directory_iterator(copy)) {
        const fs::path& path = entry.path();
        const std::optional<std::uint64_t> number = fileNumber(path);
        if (!number)
            continue;
        // Logs numbered below the manifest's log number are already in tables, save the previous
        // log it may name. Without a manifest, every numbered log and table is read.
        if (path.extension() == ".log" &&
            (!named || *number >= named->logNumber || *number == named->previousLog))
            readLog(path);
        else if ((path.extension() == ".ldb" || path.extension() == ".sst") &&
                 (!named || named->tables.contains(*number)))
            complete = readTable(path) && complete;
    }
    fs::remove_all(copy, error);
    // Printed only after all files are read, since any of them may hold a key's newest write. The
    // map gives the keys in byte order.
    for (const auto& [key, write] : newest)
        if (!write.deletion)
            std::printf("%s\t%s\n", shown(key).c_str(), shown(write.value).c_str());
    // 1 means that a table could not be read in full; what was found has still been printed.
    return complete ? 0 : 1;
}
