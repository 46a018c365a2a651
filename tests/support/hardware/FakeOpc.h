/*
 * Answers an OPC client from tables the test fills in directly: Hosts feeds the server listing and
 * Servers feeds Connect. Each connection is a Conn that works on the Server entry itself, so a
 * value written through one connection is read back through another and shows in the entry's
 * Writes. AddItem hands out the handle that Read and Write take; the group number plays no part in
 * finding an item.
 */
#pragma once
// OPC DA servers for tests: the registry keys a host shows, servers with items (a canonical
// type and a value as variant bytes), every write and connection counted. Installs itself for
// its lifetime.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/devices/Opc.h"

class TFakeOpcBackend : public opc::TOpcBackend {
 public:
  struct Item {
    std::uint16_t Type = opc::VT_R8;
    std::vector<std::uint8_t> Value;
  };
  struct Server {
    std::vector<std::string> Order;  // browse order
    std::map<std::string, Item> Items;
    std::vector<std::pair<std::string, std::string>> Writes;  // item id, text
    int Connections = 0, Open = 0, Groups = 0;
    bool Refuses = false;
    void Put(const std::string& id, Item it) {
      // A second Put of the same id replaces the item but keeps its place in the browse order.
      if (!Items.count(id)) Order.push_back(id);
      Items[id] = std::move(it);
    }
  };

  TFakeOpcBackend() { opc::SetBackend(this); }
  ~TFakeOpcBackend() override { opc::SetBackend(nullptr); }

  bool Available() const override { return true; }
  bool ListServers(const std::string& host, std::vector<opc::TServerKey>& keys) override {
    if (Unreachable.count(host)) return false;
    auto it = Hosts.find(host);
    // A reachable host without an entry still succeeds and leaves keys as they came in.
    if (it != Hosts.end()) keys = it->second;
    return true;
  }
  std::unique_ptr<opc::TOpcServer> Connect(const std::string& host, const std::string& progId) override {
    // Servers are found by ProgID alone; the host only decides whether the call fails. A failed
    // attempt is not counted, since the throw comes before the increment.
    auto it = Servers.find(progId);
    if (Unreachable.count(host) || it == Servers.end() || it->second.Refuses)
      throw std::runtime_error("cannot create the OPC server " + progId);
    ++it->second.Connections;
    return std::make_unique<Conn>(it->second);
  }

  std::map<std::string, std::vector<opc::TServerKey>> Hosts;  // by host ("" this computer)
  std::set<std::string> Unreachable;
  std::map<std::string, Server> Servers;  // by ProgID

 private:
  class Conn : public opc::TOpcServer {
   public:
    explicit Conn(Server& s) : s_(s) { ++s_.Open; }
    ~Conn() override { --s_.Open; }
    std::vector<std::string> Browse() override { return s_.Order; }
    std::uint32_t AddGroup(const std::string&, int) override { return static_cast<std::uint32_t>(++s_.Groups); }
    void RemoveGroup(std::uint32_t) override { --s_.Groups; }
    bool AddItem(std::uint32_t, const std::string& id, std::uint32_t& handle, std::uint16_t& type) override {
      auto it = s_.Items.find(id);
      if (it == s_.Items.end()) return false;
      // The handle is the item's position in id order plus 100: the first id gets 100, the third
      // 102. The set of ids must stay unchanged while handles are in use.
      handle = static_cast<std::uint32_t>(std::distance(s_.Items.begin(), it)) + 100;
      type = it->second.Type;
      return true;
    }
    bool Read(std::uint32_t, std::uint32_t handle, std::vector<std::uint8_t>& v, std::uint16_t& q) override {
      auto* it = ByHandle(handle);
      if (!it) return false;
      v = it->second.Value;
      q = 0xC0;
      return true;
    }
    bool Write(std::uint32_t, std::uint32_t handle, const std::string& text) override {
      auto* it = ByHandle(handle);
      if (!it) return false;
      s_.Writes.push_back({it->first, text});
      it->second.Value = opc::StringVariant(text);
      return true;
    }

   private:
    std::pair<const std::string, Item>* ByHandle(std::uint32_t h) {
      // The lower bound is tested first, because h - 100 is unsigned and would wrap for smaller
      // handles.
      if (h < 100 || h - 100 >= s_.Items.size()) return nullptr;
      auto it = s_.Items.begin();
      std::advance(it, h - 100);
      return &*it;
    }
    // Refers to the entry in Servers, which must outlive the connection.
    Server& s_;
  };
};
