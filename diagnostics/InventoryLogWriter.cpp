#include "diagnostics/InventoryLogWriter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "diagnostics/FileDigests.h"
#include "diagnostics/InventoryFormat.h"
#include "diagnostics/Md5Lanes.h"
#include "diagnostics/RunState.h"

CInventoryLogWriter::CInventoryLogWriter(CFileBlockReader& files, unsigned readers, std::size_t queueLimit)
    : m_fileReader(files), m_queueLimit(std::max<std::size_t>(queueLimit, 1)) {
    // Without memory or a thread for the next reader, the readers started
    // so far go on alone; with none the walk's thread digests.
    try {
        m_digests.reserve(readers);
        m_readers.reserve(readers);
        for (unsigned i = 0; i < readers; ++i) {
            m_digests.push_back(std::make_unique<CFileDigestLanes>(files, Md5BestLaneWidth(), kBlockSize));
            m_readers.emplace_back(&CInventoryLogWriter::ReaderLoop, this, m_digests.back().get());
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    m_digests.resize(m_readers.size());
}

CInventoryLogWriter::~CInventoryLogWriter() {
    {
        std::unique_lock<CSlimMutex> lock(m_mutex);
        WriteReady(lock, 0);
        m_stop = true;
    }
    m_workReady.notify_all();
    for (std::thread& reader : m_readers) reader.join();
}

unsigned CInventoryLogWriter::DefaultReaders() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::min(std::max(processors, 2u), 8u);
}

void CInventoryLogWriter::Section(const char* title, const char* folder) {
    Push(Item{Kind::kSection, title, folder, {}, 0, true, true, false, {}});
}

void CInventoryLogWriter::Line(const char* text) { Push(Item{Kind::kLine, text, {}, {}, 0, true, true, false, {}}); }

void CInventoryLogWriter::File(std::u16string path, const char* name, uint64_t size) {
    Item item{Kind::kFile, name, {}, std::move(path), size, true, true, false, {}};
    if (!item.path.empty()) {
        if (m_readers.empty()) {
            // Without memory for its block the file is told like one that
            // cannot be read.
            item.digestOk = DigestWholeFile(m_fileReader, item.path, kBlockSize, item.digestText);
        } else {
            item.claimed = false;
            item.done = false;
        }
    }
    Push(std::move(item));
}

void CInventoryLogWriter::Flush() {
    std::unique_lock<CSlimMutex> lock(m_mutex);
    WriteReady(lock, 0);
}

void CInventoryLogWriter::Push(Item item) {
    std::unique_lock<CSlimMutex> lock(m_mutex);
    const bool work = !item.claimed;
    if (item.kind == Kind::kFile) ++m_files;
    m_items.push_back(std::move(item));
    if (work) m_workReady.notify_one();
    WriteReady(lock, m_queueLimit);
}

void CInventoryLogWriter::WriteReady(std::unique_lock<CSlimMutex>& lock, std::size_t limit) {
    for (;;) {
        while (!m_items.empty() && m_items.front().done) {
            const Item item = std::move(m_items.front());
            m_items.pop_front();
            if (item.kind == Kind::kFile) --m_files;
            if (m_nextClaim > 0) --m_nextClaim;
            // The log is the walk's own: written without the lock, so that
            // the readers go on meanwhile.
            lock.unlock();
            WriteItem(item);
            lock.lock();
        }
        if (m_items.empty() || m_files < limit) return;
        m_itemDone.wait(lock, [this] { return m_items.front().done; });
    }
}

void CInventoryLogWriter::WriteItem(const Item& item) {
    switch (item.kind) {
    case Kind::kSection: WriteSectionHeader(g_logFile, item.first.c_str(), item.second.c_str()); break;
    case Kind::kLine: WriteLogLine(g_logFile, item.first.c_str()); break;
    case Kind::kFile:
        if (item.digestOk) WriteDigestColumn(g_logFile, item.digestText);
        WriteNameAndSize(g_logFile, item.first.c_str(), item.size);
        break;
    }
}

CInventoryLogWriter::Item* CInventoryLogWriter::Claim() {
    while (m_nextClaim < m_items.size() && m_items[m_nextClaim].claimed) ++m_nextClaim;
    if (m_nextClaim == m_items.size()) return nullptr;
    // Elements of a deque stay where they are while others are added at
    // its end, and the writer removes none that is not done.
    Item& item = m_items[m_nextClaim++];
    item.claimed = true;
    return &item;
}

void CInventoryLogWriter::ReaderLoop(CFileDigestLanes* digests) {
    std::unique_lock<CSlimMutex> lock(m_mutex);
    for (;;) {
        CFileDigestLanes::Result result;
        bool finished = false;
        while (digests->TakeFinished(&result)) {
            Item& item = *static_cast<Item*>(result.tag);
            item.digestOk = result.ok;
            if (result.ok) std::memcpy(item.digestText, result.digestText, sizeof item.digestText);
            item.done = true;
            finished = true;
        }
        if (finished) m_itemDone.notify_all();
        // Lanes left free take the next files; with none to take, the
        // files in flight go on however few they are.
        Item* item = digests->HasRoom() ? Claim() : nullptr;
        if (item) {
            const std::u16string path = std::move(item->path);
            lock.unlock();
            digests->Start(path, item);
            lock.lock();
        } else if (digests->InFlight() > 0) {
            lock.unlock();
            digests->Advance();
            lock.lock();
        } else if (m_stop) {
            return;
        } else {
            m_workReady.wait(lock);
        }
    }
}
