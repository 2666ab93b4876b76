#pragma once
// The parameters of every transaction the program starts (NoWaitTransactions.cpp).

// While one lives, a transaction the driver starts by itself is read-only (for a statement
// that only reads); the previous choice comes back when it ends.
class ReadOnlyTransactions {
public:
    explicit ReadOnlyTransactions(bool on);
    ~ReadOnlyTransactions();
    ReadOnlyTransactions(const ReadOnlyTransactions&) = delete;
    ReadOnlyTransactions& operator=(const ReadOnlyTransactions&) = delete;

private:
    bool previous_;
};
