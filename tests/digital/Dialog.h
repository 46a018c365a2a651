#pragma once
// A stand-in for the shared options dialog: it records the rows a component adds and lets the
// test play the user, who may change the bound variables before answering.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Props.h"

class RecordingDialog : public TOptionsDialog, public TPropRows {
 public:
  struct Row {
    Row(std::string k, std::string n, int w = 0, int mx = 0, int mn = 0)
        : kind(std::move(k)), name(std::move(n)), width(w), maximum(mx), minimum(mn) {}
    std::string kind, name;
    int width = 0, maximum = 0, minimum = 0, maxLength = 0;
    std::vector<std::string> items;
    std::int32_t* number = nullptr;  // spin value or drop-down index
    std::string* text = nullptr;     // edit text or the first range text
    std::string* text2 = nullptr;    // second range text
    bool* flag = nullptr;
  };

  RecordingDialog() { SetOptionsDialog(this); }
  ~RecordingDialog() override { SetOptionsDialog(nullptr); }

  // The user: changes what it likes through the rows and returns the modal result. Without
  // one the dialog is closed with OK and nothing changed.
  std::function<int(RecordingDialog&)> user;
  std::string caption;
  int help = -1;
  std::vector<Row> rows;  // of the last opening
  int shown = 0;

  Row* Find(const std::string& name) {
    for (Row& r : rows)
      if (r.name == name) return &r;
    return nullptr;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> k;
    for (const Row& r : rows) k.push_back(r.kind);
    return k;
  }

  void SetCaption(const std::string& c) override { caption = c; }
  void SetHelpContext(int c) override { help = c; }
  void ShowPinButton(bool) override {}
  TPropRows& Rows() override {
    if (!open_) {
      rows.clear();
      open_ = true;
    }
    return *this;
  }
  int ShowModal() override {
    open_ = false;
    ++shown;
    return user ? user(*this) : mrOK;
  }

  void AddComboProp(const std::string& name, std::int32_t& index, int width, const std::vector<std::string>& items) override {
    Row r{"combo", name, width};
    r.items = items;
    r.number = &index;
    rows.push_back(r);
  }
  void AddCaptionProp(const std::string& name) override { rows.push_back(Row{"caption", name}); }
  void AddEditProp(const std::string& name, std::string& text, int width, int maxLength) override {
    Row r{"edit", name, width};
    r.maxLength = maxLength;
    r.text = &text;
    rows.push_back(r);
  }
  void AddCheckProp(const std::string& name, bool& flag) override {
    Row r{"check", name};
    r.flag = &flag;
    rows.push_back(r);
  }
  void AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) override {
    Row r{"spin", name, width, maximum, minimum};
    r.number = &value;
    rows.push_back(r);
  }
  void AddRangeProp(const std::string& name, std::string& minText, int, std::string& maxText) override {
    Row r{"range", name};
    r.text = &minText;
    r.text2 = &maxText;
    rows.push_back(r);
  }
  void AddColorProp(const std::string&, std::int32_t&) override { ADD_FAILURE(); }
  void AddFontNameProp(const std::string&, TFont&) override { ADD_FAILURE(); }
  void AddFontStyleProp(const std::string&, TFont&) override { ADD_FAILURE(); }
  void AddHotkeyProp(const std::string&, THotkey&, const std::vector<std::string>*) override { ADD_FAILURE(); }
  void AddImageComboProp(const std::string&, std::int32_t&, const std::string&, int, const std::vector<std::string>&) override { ADD_FAILURE(); }
  void AddEditComboProp(const std::string&, std::string&, int, const std::vector<std::string>&) override { ADD_FAILURE(); }
  void AddMemoProp(const std::string&, std::vector<std::string>&, int, int) override { ADD_FAILURE(); }
  void AddFileProp(const std::string&, std::string&, const std::string&, const std::string&, int, int) override { ADD_FAILURE(); }
  void AddSaveFileProp(const std::string&, std::string&, const std::string&, const std::string&, int, int) override { ADD_FAILURE(); }
  void AddDayTimeProp(const std::string&, double&) override { ADD_FAILURE(); }
  void AddFormatProp(const std::string&, TFormat&) override { ADD_FAILURE(); }
  void AddSyncProp(const std::string&, std::string&) override { ADD_FAILURE(); }
  void AddFrameProp(const std::string&, std::string&, std::string&) override { ADD_FAILURE(); }
  void AddDialogProp(const std::string&, std::int32_t&, std::function<int()>) override { ADD_FAILURE(); }
  int RowCount() const override { return static_cast<int>(rows.size()); }

 private:
  bool open_ = false;
};
